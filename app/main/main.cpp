#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CKestrel.h"
#include "platform/gtk/CGtkPlatform.h"
#include "platform/headless/CHeadlessPlatform.h"
#include "support/CTerminationDeferral.h"

int main(int argc, char** argv)
{
    // Until the launcher exists there is nothing to close: a termination request ends the start.
    velmoor::CTerminationDeferral::EndProcessOnTermination();
    std::setlocale(LC_ALL, "");
    velmoor::CKestrel app;
    if (auto platform = velmoor::CGtkPlatform::Create()) {
        velmoor::CPlatform::Install(std::move(platform));
    } else {
        // An installation needs no window: it goes on without a display, and only a run that
        // would show the launcher ends here.
        velmoor::CHeadlessPlatform::InstallNew();
        app.HasDisplay = false;
    }
    const std::vector<std::string> args(argv, argv + argc);
    return app.Run(args);
}
