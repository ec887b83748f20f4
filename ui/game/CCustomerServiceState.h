#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace velmoor {

// What the game window's customer-service side shares with its workers (badge flashing,
// heartbeat) and with the plug-in's notification thread. Held by all of them, so a worker may
// finish after the window has closed; they reach the window only by posting to its handle, which
// drops what arrives after the window is gone.
class CCustomerServiceState {
public:
    std::atomic<bool> flashing{false};     // the badge flashes: neither painted normally nor hovered
    std::atomic<bool> heartbeatOn{true};   // keeps the heartbeat going; cleared for good by a close
    // The heartbeat running now: a newer record's heartbeat takes over from the one before, so
    // the portal hears one heartbeat a minute however many records arrive.
    std::atomic<std::uint64_t> heartbeat{0};
    std::atomic<bool> linkFetched{false};  // a link was fetched since the notice window last closed
    std::atomic<bool> visible{false};      // the game window is shown (kept by the UI thread)
    std::atomic<bool> closed{false};       // the game window has closed: every worker ends
    // The flash event: a flashing worker runs while the event it was started with is the current
    // one and signalled. A new notification replaces it; the window's close resets it.
    std::atomic<std::uint64_t> flashEvent{0};
    std::atomic<bool> flashSignalled{true};
    std::atomic<bool> badgeLit{false};  // the flashing badge's phase: drawn or not
    std::atomic<int> workers{0};        // workers still running
    // How often the plug-in said the chat service stopped answering. A request that hears it
    // does not register the player again: that could not help.
    std::atomic<std::uint64_t> unreachableReports{0};

    // How workers pause; answers false when they should stop at once (the program is ending).
    // The platform's worker sleep unless a test drives time itself. Set before workers start.
    std::function<bool(std::chrono::milliseconds)> sleep;

    bool Sleep(std::chrono::milliseconds duration) const { return sleep(duration); }
    bool IsFlashEventCurrent(std::uint64_t event) const
    {
        return !closed && flashSignalled && flashEvent == event;
    }

    // The service link, written by the plug-in's paths on any thread.
    void SetServiceLink(std::string link)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_serviceLink = std::move(link);
    }
    std::string ServiceLink() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_serviceLink;
    }

private:
    mutable std::mutex m_lock;
    std::string m_serviceLink;
};

}  // namespace velmoor
