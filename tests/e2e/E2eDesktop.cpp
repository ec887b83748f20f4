/*
 * Builds a throwaway desktop for end-to-end runs, plus the waiting and screenshot helpers the
 * tests use on it. Start points HOME and the XDG folders at a fresh temporary folder and writes a
 * logging http(s) handler there. It then starts Xvfb on an unused display, picks a loopback port
 * for the demo portal and, unless that was put off, starts the portal; each step runs only if the
 * one before it succeeded. Spawn starts child processes with their output discarded and End stops
 * them; Stop uses End on both children and then deletes the home. WaitFor keeps the GLib main loop
 * turning while it polls, whereas Poll only sleeps, for use before any loop is needed.
 */
#include "E2eDesktop.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtk/gtk.h>

extern char** environ;

namespace velmoor::test {

namespace fs = std::filesystem;

namespace {

// Starts argv[0], searched on PATH, with the rest as its arguments and with standard output and
// error sent to /dev/null. Returns the child's pid, or -1 when it could not be started. The char
// pointers point into the strings of `argv`, which only have to live through the call.
pid_t Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void End(pid_t& pid)
{
    // A pid of 0 or below is skipped, because kill would then signal a whole process group or
    // every process. Setting the pid to -1 afterwards makes a second call do nothing.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Exited(pid_t pid)
{
    // Non-blocking: true only once the child has exited, and that call also reaps it.
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

int FreePort()
{
    // Binding to port 0, which the zeroed address holds, lets the kernel choose a free loopback
    // port, and getsockname reads it back. If either call fails the result is -1. The socket is
    // closed so that the portal can bind the port itself.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(s);
    return port;
}

bool Accepts(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(s);
    return ok;
}

// Before the main loop exists: plain polling of outside processes.
bool Poll(const std::function<bool()>& condition, int tenths)
{
    // `tenths` counts 100 ms sleeps, so 200 waits about 20 s. The condition is checked once more
    // after the last sleep, tenths + 1 times in all.
    for (int i = 0; i < tenths; ++i) {
        if (condition())
            return true;
        usleep(100000);
    }
    return condition();
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    // Monotonic microseconds: the default 30 s puts the deadline 30,000,000 ahead. The condition
    // is tested before the deadline in each round, so it is tried at least once.
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
    while (!condition()) {
        if (g_get_monotonic_time() > deadline)
            return false;
        // Wakes at least every 50 ms so conditions on outside state (files) are seen too.
        GSource* tick = g_timeout_source_new(50);
        g_source_set_callback(tick, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(tick, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        // The timer is destroyed here because another event may have woken the loop before the
        // timer fired.
        g_source_destroy(tick);
        g_source_unref(tick);
    }
    return true;
}

void SaveScreenshot(const std::string& name)
{
    const char* folder = std::getenv("VELMOOR_E2E_SHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    WaitFor([] { return false; }, 0.5);  // let the last frames be drawn
    std::filesystem::create_directories(folder);
    // ImageMagick's import grabs the root window, which is the whole Xvfb screen. The path is
    // single-quoted for the shell.
    const std::string cmd = "import -window root '" + std::string(folder) + "/" + name + ".png'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

bool E2eDesktop::Start(std::string& error)
{
    char pattern[] = "/tmp/velmoor-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    m_home = pattern;
    // These are set before anything reads them, so GTK and every child started later keep their
    // data, settings and cache inside the temporary home.
    setenv("HOME", m_home.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_home + "/cache").c_str(), 1);
    // The engine as root in a container: no sandbox, no GPU compositing; tests only.
    setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    WriteBrowserHandler();
    // Each step sets `error` when it fails and stops the ones after it. The portal starts here
    // unless StartPortalLater was called.
    return StartXvfb(error) && ChoosePortalAddress(error) && (!m_portalAtStart || StartPortal(error));
}

void E2eDesktop::WriteBrowserHandler()
{
    // The script appends its first argument, the address, to this log as one line; BrowserLog
    // reads the lines back.
    m_log = m_home + "/browser.log";
    const std::string script = m_home + "/browser.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << m_log << "'\n";
    chmod(script.c_str(), 0755);
    const fs::path apps = fs::path(m_home) / "data" / "applications";
    fs::create_directories(apps);
    fs::create_directories(fs::path(m_home) / "config");
    std::ofstream(apps / "velmoor-test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Logging browser\nExec=" << script
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n";
    const std::string defaults = "[Default Applications]\nx-scheme-handler/http=velmoor-test-browser.desktop\n"
                                 "x-scheme-handler/https=velmoor-test-browser.desktop\n";
    // The same defaults go into both places the XDG mime-apps lookup searches: the config home and
    // the applications folder under the data home.
    std::ofstream(fs::path(m_home) / "config" / "mimeapps.list") << defaults;
    std::ofstream(apps / "mimeapps.list") << defaults;
}

bool E2eDesktop::StartXvfb(std::string& error)
{
    // Displays 91 to 159 are tried in turn. A display whose socket or lock file already exists
    // belongs to another server.
    for (int display = 91; display < 160; ++display) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
        if (fs::exists(socket) || fs::exists(lock))
            continue;
        m_xvfb = Spawn({"Xvfb", ":" + std::to_string(display), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        if (m_xvfb <= 0)
            break;
        // Waits up to about 20 s for the socket to appear or for Xvfb to quit; only the socket
        // counts as success.
        if (Poll([&] { return fs::exists(socket) || Exited(m_xvfb); }, 200) && fs::exists(socket)) {
            setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
            return true;
        }
        End(m_xvfb);  // lost the display to another starter: try the next
    }
    error = "Xvfb did not start";
    return false;
}

bool E2eDesktop::ChoosePortalAddress(std::string& error)
{
    m_port = FreePort();
    if (m_port <= 0) {
        error = "no free port for the demo portal";
        return false;
    }
    m_portalEvents = m_home + "/portal-events.jsonl";
    m_origin = "http://127.0.0.1:" + std::to_string(m_port);
    setenv("VELMOOR_PORTAL", m_origin.c_str(), 1);
    return true;
}

bool E2eDesktop::StartPortal(std::string& error)
{
    m_portal = Spawn({"python3", std::string(VELMOOR_SOURCE_DIR) + "/tools/demo-portal/portal.py", "--port",
                      std::to_string(m_port), "--log", m_portalEvents});
    // The portal counts as ready once it accepts connections, waiting up to about 20 s. A portal
    // that never listens keeps its pid, so StopPortal or Stop still ends it.
    if (m_portal <= 0 || !Poll([&] { return Accepts(m_port); }, 200)) {
        error = "the demo portal did not start";
        return false;
    }
    return true;
}

void E2eDesktop::StopPortal()
{
    End(m_portal);
}

void E2eDesktop::Stop()
{
    End(m_portal);
    End(m_xvfb);
    if (m_home.empty())
        return;
    // The engine's own processes may still be writing their storage; what they leave after the
    // first pass goes in a second.
    std::error_code error;
    if (fs::remove_all(m_home, error) == static_cast<std::uintmax_t>(-1))
        fs::remove_all(m_home, error);
}

namespace {
std::vector<std::string> LinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    // A file that has not been written yet yields no lines rather than an error.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
}  // namespace

std::vector<std::string> E2eDesktop::BrowserLog() const
{
    return LinesOf(m_log);
}

std::vector<std::string> E2eDesktop::PortalEvents() const
{
    return LinesOf(m_portalEvents);
}

int RunTestsOnDesktop(E2eDesktop& desktop)
{
    std::string error;
    // The desktop starts before any test, so HOME, DISPLAY and the portal address are in place
    // when test suites set up. A failed start is printed, cleaned up and ends the program with
    // exit code 1.
    if (!desktop.Start(error)) {
        std::fprintf(stderr, "e2e: %s\n", error.c_str());
        desktop.Stop();
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    desktop.Stop();
    return result;
}

}  // namespace velmoor::test
