// The uninstaller: removes the installation it lies in, as its uninstall list names it.
// Exit codes: 0 removed, 1 not confirmed, 2 not an installation (nothing removed).
#include <clocale>
#include <cstdio>
#include <string_view>

#include "app/CInstallLayout.h"
#include "app/CUninstallList.h"
#include "app/InstallNames.h"
#include "app/unists/CRunningProgram.h"
#include "app/unists/CUninstaller.h"
#include "app/unists/ConfirmUninstall.h"
#include "support/FileUtils.h"
#include "system/SelfRemoval.h"

namespace {

// Any of these words anywhere among the arguments skips both the confirmation prompt and the
// closing notice.
bool IsQuietFlag(std::string_view word)
{
    return word == "/s" || word == "/S" || word == "-q" || word == "--quiet";
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    int helperExit = 0;
    // When RunAsRemovalHelper returns true, this run ends with the exit code it set, before any
    // argument is read.
    if (velmoor::RunAsRemovalHelper(helperExit))
        return helperExit;
    bool quiet = false;
    for (int i = 1; i < argc; ++i)
        quiet = quiet || IsQuietFlag(argv[i]);
    const velmoor::CUninstaller uninstaller(velmoor::GetProgramFolder(), velmoor::CInstallLayout::FromEnvironment());
    velmoor::CUninstallList list;
    // Both checks come before the prompt, so a folder that is not an installation, or whose list
    // fails to load, exits 2 without asking or removing anything.
    if (!uninstaller.IsInstallFolder() || !list.Load(uninstaller.ListPath())) {
        std::fputs("unists: no Velmoor installation here\n", stderr);
        return 2;
    }
    if (!quiet && !velmoor::ConfirmUninstall())
        return 1;
    const std::string program =
        velmoor::JoinPath(velmoor::GetProgramFolder(), velmoor::ProgramFileName(velmoor::kInstalledProgramBaseName));
    // Running copies of the installed program are ended, with 5000 passed as the wait, before any
    // file is removed.
    velmoor::CRunningProgram(program).EndAll(5000);
    uninstaller.RemoveAll(list);
    // This comes after RemoveAll, so the uninstaller's own file goes last, once this process has
    // exited.
    velmoor::RemoveOwnFileAfterExit();
    if (!quiet)
        velmoor::ShowUninstallDone();
    return 0;
}
