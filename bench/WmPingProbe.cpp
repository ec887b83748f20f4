// How long a window's user-interface thread takes to answer the window system: sends the
// window manager's liveness ping (_NET_WM_PING) to a window at a steady pace and prints, one a
// line, when each was sent (milliseconds from the start) and how many milliseconds its answer
// took. A toolkit answers the ping from its event loop, so the delay is the delay any key or
// pointer event meets. Pings still unanswered at the end are printed with the time they waited
// so far, marked with a "+".
//
//   bench_wm_ping_probe <window id> <seconds> [pace in ms]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kDefaultPaceMs = 20;

long MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

void SendPing(Display* display, Window window, Atom protocols, Atom ping, long serial)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = serial;  // stands in for the time stamp: it comes back unchanged
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <window id> <seconds> [pace in ms]\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long seconds = std::strtol(argv[2], nullptr, 10);
    const long paceMs = argc > 3 ? std::strtol(argv[3], nullptr, 10) : kDefaultPaceMs;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window == 0 || seconds <= 0 || paceMs <= 0) {
        std::fprintf(stderr, "no display, or a bad argument\n");
        return 2;
    }
    // The answer goes to the root window, to those who listen there for structure changes.
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

    std::map<long, Clock::time_point> pending;
    long serial = 1;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::seconds(seconds);
    Clock::time_point next = Clock::now();
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            pending[serial] = Clock::now();
            SendPing(display, window, protocols, ping, serial++);
            next += std::chrono::milliseconds(paceMs);
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                static_cast<Atom>(event.xclient.data.l[0]) != ping)
                continue;
            const auto it = pending.find(event.xclient.data.l[1]);
            if (it == pending.end())
                continue;
            std::printf("%ld %ld\n", MillisecondsBetween(start, it->second), MillisecondsBetween(it->second, Clock::now()));
            pending.erase(it);
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        const long wait = std::max(0L, MillisecondsBetween(Clock::now(), next));
        poll(&fd, 1, static_cast<int>(std::min(wait, paceMs)));
    }
    for (const auto& [id, sent] : pending)
        std::printf("%ld +%ld\n", MillisecondsBetween(start, sent), MillisecondsBetween(sent, Clock::now()));
    XCloseDisplay(display);
    return 0;
}
