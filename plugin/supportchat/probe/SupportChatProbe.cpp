// Drives the chat plug-in's four exports as the game window does, from a terminal:
//
//   supportchat_probe [--once] [--unload] [--uid ID] [--name NAME] [HOST]
//
// Loads the plug-in library (libSupportChat.so on Linux) from its own folder, registers a player with the chat service at HOST
// (default: the built-in site, or VELMOOR_PORTAL), asks for the chat page and prints its
// address, then prints every notification until standard input ends. --once returns right after
// the registration, with the plug-in's watcher running; --unload unloads the plug-in first.
#include "SupportChat.h"

#include "system/FileSystem.h"
#include "system/SharedLibrary.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char* kAccount = "20260001";
// After an unload the probe stays a little longer, so that a thread the plug-in left running
// would come back into its unmapped code and crash the probe.
constexpr auto kLingerAfterUnload = std::chrono::seconds(3);
constexpr const char* kGroup = "DOZeroz";
// "咨询-" in GBK, as the game window passes it.
constexpr const char kTitle[] = "\xD7\xC9\xD1\xAF-";

void Notified(const char* link)
{
    std::printf("notify: %s\n", link ? link : "(null)");
    std::fflush(stdout);
}

std::string ProgramFolder()
{
    const std::string exe = velmoor::GetProgramPath();
    const auto separator = exe.find_last_of("/\\");
    return separator == std::string::npos ? "./" : exe.substr(0, separator + 1);
}

// How long a call took, in milliseconds: the plug-in promises to keep every call short.
template <typename Call>
auto Timed(long long& ms, Call call)
{
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return result;
}

template <typename Fn>
Fn Lookup(const velmoor::ISharedLibrary& library, const char* name)
{
    return velmoor::FindLibraryFunction<Fn>(library, name);
}

}  // namespace

int main(int argc, char** argv)
{
    bool once = false, unload = false;
    std::string uid = "10001", name = "probe", host;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--once")
            once = true;
        else if (arg == "--unload")
            unload = true;
        else if (arg == "--uid" && i + 1 < argc)
            uid = argv[++i];
        else if (arg == "--name" && i + 1 < argc)
            name = argv[++i];
        else
            host = arg;
    }
    const std::string path = ProgramFolder() + velmoor::SharedLibraryFileName("SupportChat");
    std::string error;
    std::unique_ptr<velmoor::ISharedLibrary> library =
        velmoor::OpenSharedLibrary(path, velmoor::LibraryUnload::WithHolder, &error);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    const auto init = Lookup<SupportChatInitFn>(*library, "init");
    const auto onGetLink = Lookup<SupportChatOnGetLinkFn>(*library, "ongetlok");
    const auto setAccount = Lookup<SupportChatSetAccountFn>(*library, "setacc");
    const auto setLink = Lookup<SupportChatSetLinkFn>(*library, "setlnk");
    if (!init || !onGetLink || !setAccount || !setLink) {
        std::fprintf(stderr, "an export is missing\n");
        return 2;
    }
    int registered = 0;
    const auto calls = [&] {
        long long ms = 0;
        registered = Timed(ms, [&] {
            return init(host.c_str(), kAccount, kGroup, uid.c_str(), "probe server", "tavu", "0", "S1", "1", "cs");
        });
        std::printf("init: %d (%lld ms)\n", registered, ms);
        if (registered)
            onGetLink(&Notified);
        const int asked = Timed(ms, [&] { return setAccount(kAccount, kGroup, kTitle, uid.c_str()); });
        std::printf("setacc: %d (%lld ms)\n", asked, ms);
        const std::string link =
            Timed(ms, [&] { return std::string(setLink(kAccount, kGroup, name.c_str(), kTitle, uid.c_str())); });
        std::printf("setlnk: %lld ms\nlink: %s\n", ms, link.c_str());
    };
    if (unload) {
        // On a thread that ends before the unload, as the game window's workers do: a thread
        // that called setlnk keeps the plug-in loaded until it ends (its text lives that long).
        std::thread(calls).join();
    } else {
        calls();
    }
    std::fflush(stdout);
    if (once) {
        if (unload) {
            library.reset();
            const bool gone = !velmoor::IsSharedLibraryLoaded(path);
            std::printf("unloaded: %d\n", gone ? 1 : 0);
            std::fflush(stdout);
            std::this_thread::sleep_for(kLingerAfterUnload);
        }
        return registered ? 0 : 1;
    }
    std::printf("waiting for agent messages; end with Ctrl+D\n");
    std::fflush(stdout);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}
