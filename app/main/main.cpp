#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CKestrel.h"
#include "platform/StartupTrace.h"
#include "platform/gtk/CGtkPlatform.h"
#include "platform/null/CNullPlatform.h"
#include "support/CPngPreload.h"
#include "system/CTerminationDeferral.h"
#include "ui/launcher/CMainWnd.h"

int main(int argc, char** argv)
{
    velmoor::TraceStartup("main");
    // Until the launcher exists there is nothing to close: a termination request ends the start.
    velmoor::CTerminationDeferral::EndProcessOnTermination();
    // The launcher's skin decodes on another processor while the toolkit starts.
    const velmoor::CPngPreload skin(velmoor::LauncherSkinImageIds());
    std::setlocale(LC_ALL, "");
    velmoor::CKestrel app;
    if (auto platform = velmoor::CGtkPlatform::Create()) {
        velmoor::CPlatform::Install(std::move(platform));
        velmoor::TraceStartup("toolkit");
    } else {
        // An installation needs no window: it goes on without a display, and only a run that
        // would show the launcher ends here. The exit still shuts a backend down and waits for
        // its workers, so one without a window system stands in.
        velmoor::CNullPlatform::InstallNew();
        app.HasDisplay = false;
    }
    const std::vector<std::string> args(argv, argv + argc);
    const int exitCode = app.Run(args);
    // A worker that outlived the exit's wait would see the process's teardown under it (the
    // platform, library state): the process ends here instead, its files written already.
    if (velmoor::Platform().Workers().Running() != 0) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
