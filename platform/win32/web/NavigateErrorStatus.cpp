/*
 * Maps the status code that the browser control passes with a failed navigation onto a LoadFailure
 * kind. FailureFromNavigateStatus tries the cases in a fixed order. An HTTP error status keeps its
 * number. Any other positive value is read as a plain WinINet or Winsock error. A negative value
 * in the Win32 facility is unwrapped to that error. Everything else goes through the URL moniker
 * table, and both tables fall back to Other for codes they do not list.
 */
#include "platform/win32/web/NavigateErrorStatus.h"

#include <urlmon.h>
#include <wininet.h>
#include <winsock2.h>

namespace velmoor {

namespace {

// Inclusive range of 4xx and 5xx statuses; a 3xx or lower number never counts as an HTTP failure.
constexpr LONG kFirstHttpErrorStatus = 400;
constexpr LONG kLastHttpStatus = 599;

LoadFailure MonikerFailure(HRESULT status)
{
    switch (status) {
    case INET_E_RESOURCE_NOT_FOUND: return LoadFailure::NameNotResolved;  // the server's name, as the control uses it
    case INET_E_CANNOT_CONNECT:
    // What the control reports when the server's port refuses the connection (measured under
    // Wine); a connection broken later in the answer looks the same to it.
    case INET_E_DOWNLOAD_FAILURE: return LoadFailure::ConnectionRefused;
    case INET_E_CONNECTION_TIMEOUT: return LoadFailure::TimedOut;
    case INET_E_DATA_NOT_AVAILABLE: return LoadFailure::ConnectionReset;
    case INET_E_NO_SESSION: return LoadFailure::NetworkUnreachable;
    case INET_E_INVALID_CERTIFICATE:
    case INET_E_SECURITY_PROBLEM: return LoadFailure::Tls;
    default: return LoadFailure::Other;
    }
}

// WinINet's and Winsock's error numbers.
LoadFailure SystemFailure(DWORD code)
{
    switch (code) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case WSAHOST_NOT_FOUND: return LoadFailure::NameNotResolved;
    case ERROR_INTERNET_CANNOT_CONNECT:
    case WSAECONNREFUSED: return LoadFailure::ConnectionRefused;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
    case WSAECONNRESET:
    case WSAECONNABORTED: return LoadFailure::ConnectionReset;
    case ERROR_INTERNET_TIMEOUT:
    case WSAETIMEDOUT: return LoadFailure::TimedOut;
    case ERROR_INTERNET_DISCONNECTED:
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
    case WSAENETDOWN: return LoadFailure::NetworkUnreachable;
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT: return LoadFailure::Tls;
    default: return LoadFailure::Other;
    }
}

}  // namespace

NavigateFailure FailureFromNavigateStatus(LONG status)
{
    // Tested before the positive-number case, or 404 would reach SystemFailure, match no WinINet
    // or Winsock code and come out as Other.
    if (status >= kFirstHttpErrorStatus && status <= kLastHttpStatus)
        return {LoadFailure::HttpStatus, static_cast<int>(status)};
    if (status > 0)
        return {SystemFailure(static_cast<DWORD>(status)), 0};
    // For example, HRESULT_FROM_WIN32(ERROR_INTERNET_TIMEOUT) has FACILITY_WIN32 and code 12002,
    // so it maps to TimedOut just like the plain 12002.
    if (HRESULT_FACILITY(status) == FACILITY_WIN32)
        return {SystemFailure(HRESULT_CODE(status)), 0};
    // INET_E_* codes land here, and so do 0 and codes of other facilities, which end up as Other.
    return {MonikerFailure(status), 0};
}

}  // namespace velmoor
