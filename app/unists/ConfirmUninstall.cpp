/*
 * Asks the user to confirm the uninstall and later reports it done, both prompts sharing one
 * caption.
 */
#include "app/unists/ConfirmUninstall.h"

#include "system/UserPrompt.h"

namespace velmoor {

namespace {

constexpr const char* kCaption = "卸载Velmoor";

}  // namespace

bool ConfirmUninstall()
{
    return AskOkCancel(kCaption, "确定要卸载Velmoor吗？");
}

void ShowUninstallDone()
{
    ShowNotice(kCaption, "Velmoor已卸载。");
}

}  // namespace velmoor
