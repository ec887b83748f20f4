// Starts a program and reports when its window of a given title is mapped, watching the X
// server's structure events rather than polling, so the watch costs the measured program nothing.
//
//   bench_map_probe TITLE PROGRAM [ARGS...]
//
// Prints "<pid> <exec epoch ns>" at the start and "<mapped epoch ns>" once the window is mapped
// (-1 when the program ended first), each on a line of its own, then waits for the program and
// passes on its exit status. The program's standard output goes to /dev/null; its standard error
// stays.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

long long EpochNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string WindowTitle(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

bool IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;  // windows of the program may go away between an event and the look at them
}

pid_t Launch(char** argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

// Waits for a mapped top-level window titled `title`; false when the program ended first.
bool WaitForMap(Display* display, const std::string& title, pid_t pid)
{
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Window window = None;
            if (event.type == CreateNotify) {
                // A title set after the map still counts: watch the new window's properties.
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            } else if (event.type == MapNotify) {
                window = event.xmap.window;
            } else if (event.type == PropertyNotify) {
                window = event.xproperty.window;
            }
            if (window != None && WindowTitle(display, window) == title && IsMapped(display, window))
                return true;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        fd_set read{};
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval pollStep{0, 50000};
        select(fd + 1, &read, nullptr, nullptr, &pollStep);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const long long start = EpochNs();
    const pid_t pid = Launch(argv + 2);
    if (pid < 0)
        return 2;
    std::printf("%d %lld\n", static_cast<int>(pid), start);
    std::fflush(stdout);
    const bool mapped = WaitForMap(display, argv[1], pid);
    std::printf("%lld\n", mapped ? EpochNs() : -1LL);
    std::fflush(stdout);
    XCloseDisplay(display);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
