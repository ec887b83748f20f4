#include "app/main/RunProgram.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/CKestrel.h"
#include "platform/StartupTrace.h"
#include "platform/null/CNullPlatform.h"
#include "support/CPngPreload.h"
#include "system/CTerminationDeferral.h"
#include "ui/launcher/CMainWnd.h"

namespace velmoor {

int RunProgram(const ProgramStart& start)
{
    TraceStartup("main");
    // Until the launcher exists there is nothing to close: a termination request ends the start.
    CTerminationDeferral::EndProcessOnTermination();
    // The launcher's skin decodes on another processor while the toolkit starts.
    const CPngPreload skin(LauncherSkinImageIds());
    std::setlocale(LC_ALL, "");
    CKestrel app;
    if (auto platform = start.createPlatform()) {
        CPlatform::Install(std::move(platform));
        TraceStartup("toolkit");
    } else {
        // An installation needs no window: it goes on without a display, and only a run that
        // would show the launcher ends here. The exit still shuts a backend down and waits for
        // its workers, so one without a window system stands in.
        CNullPlatform::InstallNew();
        app.HasDisplay = false;
    }
    const int exitCode = start.commandLine ? app.Run(start.args, *start.commandLine) : app.Run(start.args);
    // A worker that outlived the exit's wait would see the process's teardown under it (the
    // platform, library state): the process ends here instead, its files written already.
    if (Platform().Workers().Running() != 0) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

}  // namespace velmoor
