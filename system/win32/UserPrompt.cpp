#include "system/UserPrompt.h"

#include "system/win32/WideText.h"

#include <windows.h>

namespace velmoor {

namespace {

// A box without an owner, in front of other programs' windows: the uninstaller has no window of
// its own to put it over.
constexpr UINT kBoxStyle = MB_SETFOREGROUND | MB_TOPMOST | MB_TASKMODAL;

}  // namespace

bool AskOkCancel(const std::string& caption, const std::string& question)
{
    return ::MessageBoxW(nullptr, WideText(question).c_str(), WideText(caption).c_str(),
                         MB_OKCANCEL | MB_ICONQUESTION | kBoxStyle)
        == IDOK;
}

void ShowNotice(const std::string& caption, const std::string& text)
{
    ::MessageBoxW(nullptr, WideText(text).c_str(), WideText(caption).c_str(), MB_OK | MB_ICONINFORMATION | kBoxStyle);
}

}  // namespace velmoor
