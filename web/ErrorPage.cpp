/*
 * Decides which load failures get the program's error page and how long to wait before each
 * automatic retry, and builds that page. DescribeFailure picks a heading and reason from the
 * failure kind and the server's host name. ErrorPageHtml then fills them, the retry link and the
 * delay into the page template from the program's resources, escaping every value.
 */
#include "web/ErrorPage.h"

#include <algorithm>

#include "system/ProgramResources.h"
#include "support/TextUtils.h"

namespace velmoor {

namespace {

constexpr unsigned kFirstRetrySeconds = 2;
constexpr unsigned kLongestRetrySeconds = 30;
constexpr int kFirstServerError = 500;
constexpr int kLastServerError = 599;
// A host name is at most 253 characters; anything longer is cut so the page stays readable.
constexpr std::size_t kMaxHostChars = 253;

// Used only if the program file lacks its page: the same placeholders, plainly laid out.
constexpr const char* kFallbackPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{{heading}}</title></head><body>"
    "<h1>{{heading}}</h1><p>{{reason}}</p><a href=\"{{retry}}\">重试</a><p>{{seconds}} 秒后自动重试</p>"
    "</body></html>";

// Both quote marks are escaped, so a value such as the retry address can sit inside a quoted
// attribute without closing it.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

void Fill(std::string& page, std::string_view name, const std::string& value)
{
    const std::string placeholder = "{{" + std::string(name) + "}}";
    const std::string escaped = EscapeHtml(value);
    // The search resumes after the inserted text, so a value that itself contains the placeholder
    // is not replaced again and the loop ends.
    for (std::size_t at = page.find(placeholder); at != std::string::npos; at = page.find(placeholder, at + escaped.size()))
        page.replace(at, placeholder.size(), escaped);
}

std::string PageTemplate()
{
    // An empty resource means the program file has no page, and the built-in one is used.
    const auto bytes = FindProgramResource(kErrorPageResource, kErrorPageResourceType);
    if (bytes.empty())
        return kFallbackPage;
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool IsServerError(int status)
{
    return status >= kFirstServerError && status <= kLastServerError;
}

// `before` and `after` around the server's name, spaced off as Chinese text sets a Latin name.
std::string Heading(const char* before, const std::string& host, const char* after = "")
{
    // With no host, before and after join with no space. Otherwise "与服务器", "example.com" and
    // "的连接中断" give "与服务器 example.com 的连接中断", and an empty after adds no trailing space.
    if (host.empty())
        return std::string(before) + after;
    return std::string(before) + " " + host + (*after != '\0' ? " " : "") + after;
}

}  // namespace

bool ReplacesPage(const LoadFailureReport& report)
{
    // Only main-frame failures are replaced; any failure outside the main frame leaves the page as
    // it is. HTTP failures count only for statuses 500 to 599, so a 404 does not get the error
    // page.
    if (!report.mainFrame)
        return false;
    switch (report.kind) {
    case LoadFailure::NameNotResolved:
    case LoadFailure::ConnectionRefused:
    case LoadFailure::ConnectionReset:
    case LoadFailure::TimedOut:
    case LoadFailure::NetworkUnreachable:
    case LoadFailure::Tls: return true;
    case LoadFailure::HttpStatus: return IsServerError(report.httpStatus);
    case LoadFailure::Other: return false;
    }
    return false;
}

unsigned RetryDelaySeconds(int failures)
{
    // The delay doubles for each failure in a row, capped at 30: failures 1, 2, 3 and 4 give 2, 4,
    // 8 and 16 seconds, and 5 gives 32 cut to 30. Zero or negative counts give 2.
    unsigned delay = kFirstRetrySeconds;
    for (int i = 1; i < failures && delay < kLongestRetrySeconds; ++i)
        delay *= 2;
    return std::min(delay, kLongestRetrySeconds);
}

std::string HostOf(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        host = close == std::string_view::npos ? std::string_view() : host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return TruncateCodePoints(host, kMaxHostChars);
}

ErrorPageText DescribeFailure(const LoadFailureReport& report)
{
    const std::string host = HostOf(report.url);
    const std::string cannotConnect = Heading("无法连接到服务器", host);
    switch (report.kind) {
    case LoadFailure::NameNotResolved: return {cannotConnect, "找不到服务器的地址（DNS 域名解析失败），请检查网络连接。"};
    case LoadFailure::ConnectionRefused: return {cannotConnect, "服务器拒绝了连接，可能正在维护，请稍后再试。"};
    case LoadFailure::ConnectionReset: return {Heading("与服务器", host, "的连接中断"), "连接被重置或意外断开。"};
    case LoadFailure::TimedOut: return {cannotConnect, "连接超时，服务器长时间没有响应。"};
    case LoadFailure::NetworkUnreachable: return {cannotConnect, "网络不可用，请检查网络连接。"};
    case LoadFailure::Tls:
        return {Heading("无法安全地连接到服务器", host), "服务器的安全证书有问题（证书 TLS 错误），为保护您的账号，连接已停止。"};
    case LoadFailure::HttpStatus:
        return {Heading("服务器", host, "出错了"), "服务器错误（HTTP " + std::to_string(report.httpStatus) + "），请稍后再试。"};
    case LoadFailure::Other: break;
    }
    return {cannotConnect, "页面加载失败。"};
}

std::string ErrorPageHtml(const LoadFailureReport& report, const std::string& retryAddress, unsigned retrySeconds)
{
    const ErrorPageText text = DescribeFailure(report);
    std::string page = PageTemplate();
    Fill(page, "heading", text.heading);
    Fill(page, "reason", text.reason);
    Fill(page, "retry", retryAddress);
    Fill(page, "seconds", std::to_string(retrySeconds));
    return page;
}

}  // namespace velmoor
