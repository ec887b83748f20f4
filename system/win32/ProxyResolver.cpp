/*
 * Resolves proxies for a URL from the current user's Internet settings, read afresh on each call.
 * When auto-detect or a script URL is set, WinHttpGetProxyForUrl is asked first and its named list
 * goes through ProxiesFromSettings. If that fails, the manual lists decide. CGlobalText takes
 * ownership of the strings WinHTTP returns and frees them with GlobalFree. SystemProxyResolver
 * hands out one shared, stateless resolver.
 */
#include "system/ProxyResolver.h"

#include "system/win32/ProxyList.h"
#include "system/win32/WideText.h"

#include <windows.h>

#include <winhttp.h>

namespace velmoor {

namespace {

// Strings WinHTTP hands out with GlobalAlloc.
class CGlobalText {
public:
    CGlobalText() = default;
    CGlobalText(const CGlobalText&) = delete;
    CGlobalText& operator=(const CGlobalText&) = delete;
    ~CGlobalText()
    {
        if (m_text != nullptr)
            ::GlobalFree(m_text);
    }
    // Meant for an empty holder: a string it already held is not freed when the slot is
    // overwritten.
    LPWSTR* Receive() { return &m_text; }
    std::string Utf8() const { return m_text != nullptr ? Utf8Text(m_text) : std::string(); }
    // A null string and an empty one both count as empty.
    bool Empty() const { return m_text == nullptr || m_text[0] == L'\0'; }

private:
    LPWSTR m_text = nullptr;
};

class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle) : m_handle(handle) {}
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;
    ~CInternetHandle()
    {
        if (m_handle != nullptr)
            ::WinHttpCloseHandle(m_handle);
    }
    HINTERNET Get() const { return m_handle; }

private:
    HINTERNET m_handle;
};

// The user's Internet settings, as the system's settings dialog keeps them.
struct stUserSettings {
    bool autoDetect = false;
    CGlobalText autoConfigUrl, proxy, bypass;
};

bool ReadUserSettings(stUserSettings& settings)
{
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (!::WinHttpGetIEProxyConfigForCurrentUser(&config))
        return false;
    // The three strings are handed to their holders right after the call, so each is freed on
    // every later path.
    settings.autoDetect = config.fAutoDetect != FALSE;
    *settings.autoConfigUrl.Receive() = config.lpszAutoConfigUrl;
    *settings.proxy.Receive() = config.lpszProxy;
    *settings.bypass.Receive() = config.lpszProxyBypass;
    return true;
}

// What automatic configuration (a found or a named script) says for `url`; false when it says
// nothing, and the manual settings decide.
bool AutomaticProxies(const std::string& url, const stUserSettings& settings, std::vector<std::string>& proxies)
{
    // This session only runs the resolution, so it uses no proxy itself. Flags 0 make the call
    // synchronous.
    const CInternetHandle session(::WinHttpOpen(L"velmoor", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                                WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.Get() == nullptr)
        return false;
    WINHTTP_AUTOPROXY_OPTIONS options{};
    // A named local keeps the script URL's buffer alive for as long as `options` points at it.
    const std::wstring scriptUrl = WideText(settings.autoConfigUrl.Utf8());
    if (settings.autoDetect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        // Auto-detection searches for the proxy script through both DHCP and DNS.
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!settings.autoConfigUrl.Empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = scriptUrl.c_str();
    }
    // Lets the script download answer a login challenge with the user's own credentials.
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info{};
    // When no script is found or it cannot be run, the function returns false and the manual
    // settings decide.
    if (!::WinHttpGetProxyForUrl(session.Get(), WideText(url).c_str(), &options, &info))
        return false;
    CGlobalText list, bypass;
    *list.Receive() = info.lpszProxy;
    *bypass.Receive() = info.lpszProxyBypass;
    // A named proxy comes in the same text form as the manual list, so the same parser applies
    // along with its bypass list. Any other access type means direct.
    proxies = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY
        ? ProxiesFromSettings(url, list.Utf8(), bypass.Utf8())
        : std::vector<std::string>{"direct://"};
    return true;
}

// The user's settings as the system's own programs follow them: automatic configuration first,
// then the manual proxy.
class CWinHttpProxyResolver : public IProxyResolver {
public:
    std::vector<std::string> ProxiesFor(const std::string& url) const override
    {
        stUserSettings settings;
        if (!ReadUserSettings(settings))
            return {};
        std::vector<std::string> proxies;
        if ((settings.autoDetect || !settings.autoConfigUrl.Empty()) && AutomaticProxies(url, settings, proxies))
            return proxies;
        return ProxiesFromSettings(url, settings.proxy.Utf8(), settings.bypass.Utf8());
    }
};

}  // namespace

std::shared_ptr<const IProxyResolver> SystemProxyResolver()
{
    // The function-local static is built once, thread-safely, and every caller shares it.
    static const auto system = std::make_shared<const CWinHttpProxyResolver>();
    return system;
}

}  // namespace velmoor
