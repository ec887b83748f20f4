/*
 * Checks both translations between the framework's message box flags and the system box.
 * NativeMessageBoxStyle turns a requested type into the style given to the system. FrameworkAnswer
 * turns what the system box returned into an answer the requested buttons allow. Each table row
 * names its input and the expected result, and the name goes into any failure.
 */
#include <gtest/gtest.h>

#include "platform/win32/MessageBoxStyle.h"

namespace velmoor {
namespace {

// The system box shows the framework's buttons, default button and icon; a button set the
// program does not know shows OK alone.
TEST(MessageBoxStyle, SystemBoxShowsTheFrameworksButtons)
{
    // MB_SETFOREGROUND is expected on every translated style, so each row lists only the bits that
    // vary.
    constexpr UINT kShownAlways = MB_SETFOREGROUND;
    struct Case {
        const char* name;
        UINT type;
        UINT style;
    };
    const Case cases[] = {
        {"OK", MB_OK, MB_OK},
        {"OK and Cancel with a question", MB_OKCANCEL | MB_ICONQUESTION, MB_OKCANCEL | MB_ICONQUESTION},
        {"Yes and No, No the default", MB_YESNO | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON2},
        {"a default button past the last is the first", MB_OKCANCEL | MB_DEFBUTTON3, MB_OKCANCEL},
        {"an unknown button set shows OK", MB_ABORTRETRYIGNORE | MB_ICONERROR, MB_OK | MB_ICONERROR},
        {"flags beyond buttons and icon stay off", MB_OK | MB_SYSTEMMODAL | MB_RIGHT, MB_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeMessageBoxStyle(c.type), c.style | kShownAlways) << c.name;
}

TEST(MessageBoxStyle, AnswersAreTheBoxsButtonsOrItsEscapeAnswer)
{
    // Zero stands for a system box that failed to show. For a Yes and No box the expected answer
    // is then No, the one Escape gives.
    constexpr int kBoxFailed = 0;
    struct Case {
        const char* name;
        UINT type;
        int systemAnswer;
        int answer;
    };
    const Case cases[] = {
        {"OK", MB_OKCANCEL, IDOK, IDOK},
        {"Cancel", MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {"Yes", MB_YESNO, IDYES, IDYES},
        {"a box that could not show answers Escape's No", MB_YESNO, kBoxFailed, IDNO},
        {"an answer the box has no button for", MB_OK, IDRETRY, IDOK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameworkAnswer(c.type, c.systemAnswer), c.answer) << c.name;
}

}  // namespace
}  // namespace velmoor
