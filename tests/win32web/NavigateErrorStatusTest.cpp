/*
 * Checks FailureFromNavigateStatus against a table of status values that a navigate error can
 * report. Each value maps to a LoadFailure kind and, for HTTP errors, to the HTTP status. The
 * table mixes URL moniker codes, raw WinINet error numbers, their HRESULT_FROM_WIN32 forms and
 * plain HTTP numbers, so each form has to be recognised.
 */
#include "platform/win32/web/NavigateErrorStatus.h"

#include <urlmon.h>
#include <wininet.h>
#include <winsock2.h>

#include <gtest/gtest.h>

namespace velmoor {
namespace {

TEST(FailureFromNavigateStatus, NamesTheKindOfEveryStatusTheControlReports)
{
    // httpStatus is expected to be nonzero only for the HttpStatus rows. 404 and 503 are kept as
    // given, while 200 falls to Other with 0.
    struct {
        LONG status;
        LoadFailure kind;
        int httpStatus;
    } const cases[] = {
        {404, LoadFailure::HttpStatus, 404},
        {503, LoadFailure::HttpStatus, 503},
        {INET_E_RESOURCE_NOT_FOUND, LoadFailure::NameNotResolved, 0},
        {INET_E_CANNOT_CONNECT, LoadFailure::ConnectionRefused, 0},
        {INET_E_CONNECTION_TIMEOUT, LoadFailure::TimedOut, 0},
        {INET_E_DOWNLOAD_FAILURE, LoadFailure::ConnectionRefused, 0},
        {INET_E_DATA_NOT_AVAILABLE, LoadFailure::ConnectionReset, 0},
        {INET_E_NO_SESSION, LoadFailure::NetworkUnreachable, 0},
        {INET_E_INVALID_CERTIFICATE, LoadFailure::Tls, 0},
        {INET_E_SECURITY_PROBLEM, LoadFailure::Tls, 0},
        {ERROR_INTERNET_NAME_NOT_RESOLVED, LoadFailure::NameNotResolved, 0},
        {HRESULT_FROM_WIN32(ERROR_INTERNET_CANNOT_CONNECT), LoadFailure::ConnectionRefused, 0},
        {HRESULT_FROM_WIN32(WSAECONNREFUSED), LoadFailure::ConnectionRefused, 0},
        {ERROR_INTERNET_CONNECTION_RESET, LoadFailure::ConnectionReset, 0},
        {HRESULT_FROM_WIN32(ERROR_INTERNET_TIMEOUT), LoadFailure::TimedOut, 0},
        {ERROR_INTERNET_DISCONNECTED, LoadFailure::NetworkUnreachable, 0},
        {HRESULT_FROM_WIN32(ERROR_INTERNET_INVALID_CA), LoadFailure::Tls, 0},
        // Neither an error status nor a failure to reach the server.
        {200, LoadFailure::Other, 0},
        {INET_E_UNKNOWN_PROTOCOL, LoadFailure::Other, 0},
        {E_ABORT, LoadFailure::Other, 0},
        {0, LoadFailure::Other, 0},
    };
    for (const auto& c : cases) {
        const NavigateFailure failure = FailureFromNavigateStatus(c.status);
        // The failing status is printed in hex, so HRESULTs read in their usual form.
        EXPECT_EQ(failure.kind, c.kind) << std::hex << c.status;
        EXPECT_EQ(failure.httpStatus, c.httpStatus) << std::hex << c.status;
    }
}

}  // namespace
}  // namespace velmoor
