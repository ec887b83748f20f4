// Times page script calling `window.external.WD_JAPI('getApiVersion')` on the real web engine:
// a window with a bridge, the page given on the command line, rounds of calls from one script.
// Run by bench/bridge-calls.sh, which provides the display and the page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glib.h>

#include "platform/CWnd.h"
#include "platform/gtk/CGtkPlatform.h"
#include "web/CWebHost.h"
#include "web/IJSDispatch.h"

namespace {

using namespace velmoor;

// One round times 1000 calls inside a single script evaluation, so the cost of one call is the
// round time divided by 1000.
constexpr int kCallsPerRound = 1000;
// An odd count of rounds gives a true middle value: after sorting, the median is rounds[3].
constexpr int kRounds = 7;
constexpr UINT kControlId = 119;
// How long Pump waits for a loaded document before the run fails.
constexpr double kLoadSeconds = 30;

// The window passes itself to the web host through `this`, both as the dispatch object page script
// reaches and as the listener for view events.
class PageWindow : public CWnd, public IJSDispatch, private IWebViewEvents {
public:
    bool loaded = false;
    CWebHost web{false, this};

    bool Open(const std::string& url)
    {
        if (!CreateEx(0, "BridgeCallsBench", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300}, kNoWindow, 0))
            return false;
        if (!web.Create(*this, {0, 0, 400, 300}, kControlId, this))
            return false;
        web.SetSilent(true);
        web.Navigate(url);
        return true;
    }

private:
    // This only ever sets loaded: a later event without a document does not clear it.
    void OnDocumentComplete(const std::string&, bool hasDocument) override { loaded = loaded || hasDocument; }
};

// Runs the default GLib main context until `done` turns true or the deadline passes, then returns
// the flag. It sleeps 1 ms when no source was ready, so the wait does not spin.
bool Pump(const bool& done, double seconds)
{
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
    while (!done && g_get_monotonic_time() < deadline) {
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    }
    return done;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <page address>\n", argv[0]);
        return 2;
    }
    auto platform = CGtkPlatform::Create();
    if (platform == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    CPlatform::Install(std::move(platform));
    PageWindow window;
    if (!window.Open(argv[1]) || !Pump(window.loaded, kLoadSeconds)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    // The script throws unless the last reply is '1', so a broken bridge fails the run instead of
    // showing a fast time. It returns the elapsed milliseconds.
    const std::string script =
        "(function(){var e=window.external,t=performance.now(),v;for(var i=0;i<" + std::to_string(kCallsPerRound) +
        ";++i){v=e.WD_JAPI('getApiVersion');}if(v!=='1'){throw new Error('got '+v);}return performance.now()-t;})()";
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        std::string result;
        if (!window.web.Control()->EvaluateScript(script, result)) {
            std::fprintf(stderr, "the calls failed: %s\n", result.c_str());
            return 1;
        }
        // The result comes back as text and is parsed as milliseconds.
        rounds.push_back(std::strtod(result.c_str(), nullptr));
    }
    std::sort(rounds.begin(), rounds.end());
    // With 7 sorted rounds, size()/2 is 3, the middle value. front() is the best round and back()
    // the worst.
    std::printf("%d getApiVersion calls from page script: median %.1f ms, best %.1f ms, worst %.1f ms (%d rounds)\n",
                kCallsPerRound, rounds[rounds.size() / 2], rounds.front(), rounds.back(), kRounds);
    // The web host is torn down before its parent window is destroyed.
    window.web.TearDown();
    window.DestroyWindow();
    return 0;
}
