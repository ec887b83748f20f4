#include "platform/win32/web/BrowserControl.h"

#include <vector>

#include <ole2.h>
#include <wininet.h>

#include "platform/win32/web/CBrowserControlView.h"
#include "platform/win32/web/CEnginelessView.h"

namespace velmoor {

namespace {

// A URL-cache enumeration, closed when it goes.
class CCacheSearch {
public:
    CCacheSearch() = default;
    ~CCacheSearch()
    {
        if (m_search != nullptr)
            FindCloseUrlCache(m_search);
    }
    CCacheSearch(const CCacheSearch&) = delete;
    CCacheSearch& operator=(const CCacheSearch&) = delete;

    // The first entry into `entry`; false when the cache holds none or cannot be read.
    bool First(std::vector<BYTE>& entry) { return Fetch(entry, true); }
    bool Next(std::vector<BYTE>& entry) { return Fetch(entry, false); }

private:
    bool Fetch(std::vector<BYTE>& entry, bool first)
    {
        // Twice at most: once to learn the size the entry needs.
        for (int attempt = 0; attempt < 2; ++attempt) {
            DWORD size = static_cast<DWORD>(entry.size());
            auto* info = entry.empty() ? nullptr : reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(entry.data());
            bool found = false;
            if (first) {
                m_search = FindFirstUrlCacheEntryW(nullptr, info, &size);
                found = m_search != nullptr;
            } else {
                found = FindNextUrlCacheEntryW(m_search, info, &size) != FALSE;
            }
            if (found)
                return true;
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
                return false;
            entry.assign(size, 0);
        }
        return false;
    }

    HANDLE m_search = nullptr;
};

}  // namespace

bool InitializeBrowserControlThread()
{
    // Once per thread; OLE stays initialised for the thread's life, as the control needs.
    thread_local const bool initialized = SUCCEEDED(OleInitialize(nullptr));
    return initialized;
}

std::unique_ptr<IWebView> CreateBrowserControlView(HWND parentWindow, const WebViewParams& params)
{
    if (InitializeBrowserControlThread()) {
        if (auto view = CBrowserControlView::Create(parentWindow, params))
            return view;
    }
    return CEnginelessView::Create(parentWindow, params);
}

void ClearBrowserControlData(std::function<void()> done)
{
    // Every cached resource of the control goes; the cookies stay, so that the player stays
    // signed in.
    std::vector<BYTE> entry;
    CCacheSearch search;
    for (bool found = search.First(entry); found; found = search.Next(entry)) {
        const auto* info = reinterpret_cast<const INTERNET_CACHE_ENTRY_INFOW*>(entry.data());
        if (!(info->CacheEntryType & COOKIE_CACHE_ENTRY) && info->lpszSourceUrlName != nullptr)
            DeleteUrlCacheEntryW(info->lpszSourceUrlName);
    }
    if (done)
        done();
}

}  // namespace velmoor
