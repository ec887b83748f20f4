// Holds a key combination on the X root window as another program would, so that nobody else can
// register it. Usage: grab_key_helper <key symbol> <modifiers: "ctrl+shift", "alt", "none"> <report>
// Writes "held" or "refused" to the report file, then keeps a held grab until it is terminated.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <X11/Xlib.h>

namespace {

bool g_refused = false;

int OnError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        g_refused = true;
    return 0;
}

unsigned int Modifiers(const std::string& text)
{
    unsigned int mask = 0;
    if (text.find("ctrl") != std::string::npos)
        mask |= ControlMask;
    if (text.find("shift") != std::string::npos)
        mask |= ShiftMask;
    if (text.find("alt") != std::string::npos)
        mask |= Mod1Mask;
    return mask;
}

void Report(const char* path, const char* text)
{
    const std::string temporary = std::string(path) + ".part";
    if (FILE* f = std::fopen(temporary.c_str(), "w")) {
        std::fputs(text, f);
        std::fclose(f);
        std::rename(temporary.c_str(), path);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 3;
    const KeySym sym = XStringToKeysym(argv[1]);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0)
        return 4;
    XSetErrorHandler(OnError);
    XGrabKey(display, code, Modifiers(argv[2]), DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    Report(argv[3], g_refused ? "refused" : "held");
    if (g_refused)
        return 1;
    pause();  // until terminated; the server releases the grab with the connection
    return 0;
}
