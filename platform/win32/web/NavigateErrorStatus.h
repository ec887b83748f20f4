#pragma once
#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

#include "platform/IWebView.h"

namespace velmoor {

struct NavigateFailure {
    LoadFailure kind = LoadFailure::Other;
    int httpStatus = 0;  // HttpStatus only
};

// The kind of failure the browser control's NavigateError reports by its status code: an HTTP
// error status, a URL moniker error (INET_E_*) or a WinINet or Winsock error, plain or as an
// HRESULT.
NavigateFailure FailureFromNavigateStatus(LONG status);

}  // namespace velmoor
