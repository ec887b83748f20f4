#include "web/WebCacheCleaner.h"

#include <chrono>
#include <future>
#include <memory>

#include "platform/CPlatform.h"
#include "support/BrowserCache.h"

namespace velmoor {

namespace {

// Long enough for a large cache; a user-interface thread that never answers (the program is
// ending) must not keep the worker forever.
constexpr auto kClearingTimeout = std::chrono::seconds(60);
// How often the wait looks whether the program is ending, whose exit waits for this worker.
constexpr auto kStoppingCheck = std::chrono::milliseconds(100);

}  // namespace

void ClearWebEngineData()
{
    if (!CPlatform::IsInstalled())
        return;
    if (Platform().IsUiThread()) {
        Platform().ClearWebsiteData([] {});  // nothing to wait in: the engine answers on this thread
        return;
    }
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    // The engine belongs to the user-interface thread.
    Platform().PostTask([finished] { Platform().ClearWebsiteData([finished] { finished->set_value(); }); });
    const auto deadline = std::chrono::steady_clock::now() + kClearingTimeout;
    while (done.wait_for(kStoppingCheck) != std::future_status::ready) {
        if (Platform().Workers().Stopping() || std::chrono::steady_clock::now() >= deadline)
            return;  // an engine whose loop has ended never answers
    }
}

void InstallWebCacheCleaner()
{
    static bool installed = false;
    if (installed || !CPlatform::IsInstalled())
        return;
    installed = true;
    SetBrowserCacheCleaner(ClearWebEngineData);
    SetInternetCacheFolder(Platform().WebCacheFolder());
}

}  // namespace velmoor
