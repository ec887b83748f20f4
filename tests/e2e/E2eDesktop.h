#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace velmoor::test {

// The machine an end-to-end run needs, made fresh for the run: an Xvfb on a free display, the
// demo portal on a free loopback port, a private home with a default http(s) handler that only
// logs the addresses it is given, and the web engine's environment for a container.
class E2eDesktop {
public:
    bool Start(std::string& error);
    void Stop();
    // Before Start: the portal's address is chosen, but nothing listens there until StartPortal.
    void StartPortalLater() { m_portalAtStart = false; }
    // The portal on the address chosen at Start; StopPortal ends it, and StartPortal brings it back.
    bool StartPortal(std::string& error);
    void StopPortal();

    const std::string& PortalOrigin() const { return m_origin; }
    const std::string& Home() const { return m_home; }
    // Addresses handed to the default browser so far, in order.
    std::vector<std::string> BrowserLog() const;
    // What the portal recorded so far (usage reports, heartbeats): one JSON object a line.
    std::vector<std::string> PortalEvents() const;

private:
    bool StartXvfb(std::string& error);
    bool ChoosePortalAddress(std::string& error);
    void WriteBrowserHandler();

    std::string m_home;
    std::string m_origin;
    std::string m_log;
    std::string m_portalEvents;
    pid_t m_xvfb = -1;
    pid_t m_portal = -1;
    int m_port = -1;
    bool m_portalAtStart = true;
};

// Runs the main loop until `condition` holds or `seconds` pass; returns the condition.
bool WaitFor(const std::function<bool()>& condition, double seconds = 30);

// A screenshot of the whole screen as <VELMOOR_E2E_SHOTS>/<name>.png, once the last frames are
// drawn; nothing when that variable is unset.
void SaveScreenshot(const std::string& name);

// Starts `desktop`, runs every registered test on it and stops it; the test program's exit code.
int RunTestsOnDesktop(E2eDesktop& desktop);

}  // namespace velmoor::test
