#pragma once
#include "platform/CWnd.h"

namespace velmoor {

constexpr const char* kExitPrompt = "确定要退出吗？";
constexpr const char* kExitCaption = "退出提示";

// The program's exit prompt "确定要退出吗？" / "退出提示", asked by the launcher and by the windows
// over the game; OK sends WM_CLOSE to `mainWnd`.
void ConfirmExit(CWnd* mainWnd);

}  // namespace velmoor
