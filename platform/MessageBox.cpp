#include "platform/MessageBox.h"

#include "platform/CPlatform.h"
#include "platform/CWinApp.h"

namespace velmoor {

int ShowMessageBox(const std::string& text, const std::string& caption, UINT type)
{
    int answer = IDCANCEL;  // also the answer when the program ends before the box could show
    // The box stands over the window the user was looking at, and hides with it.
    Platform().RunOnUiThread([&] { answer = Platform().ShowMessageBox(text, caption, type, Platform().ActiveWindow()); });
    return answer;
}

MessageBoxButtons MessageBoxButtonsOf(UINT type)
{
    MessageBoxButtons buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons.answers = {IDOK, IDCANCEL}; break;
    case MB_YESNO: buttons.answers = {IDYES, IDNO}; break;
    default: buttons.answers = {IDOK}; break;
    }
    const std::size_t position = (type & MB_DEFMASK) / MB_DEFBUTTON2;
    buttons.defaultAnswer = buttons.answers[position < buttons.answers.size() ? position : 0];
    buttons.escapeAnswer = buttons.answers.back();
    return buttons;
}

int AfxMessageBox(const std::string& text, UINT type)
{
    const CWinApp* app = AfxGetApp();
    return ShowMessageBox(text, app ? app->m_appTitle : std::string(), type);
}

}  // namespace velmoor
