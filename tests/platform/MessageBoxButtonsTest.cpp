/*
 * Checks how a message-box type word is decoded into the answers its buttons give, the answer
 * Enter picks and the answer Escape picks, and that a box shown through the fake platform records
 * its default answer. The table covers a default moved to the second button, a default naming a
 * button the box lacks (the first button stays the default), and a set the code does not know,
 * which is treated as OK alone.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "tests/fake/CFakePlatform.h"

namespace velmoor {
namespace {

// One table row: the type word to decode, the answers in button order, and the answers expected
// for Enter and Escape.
struct ButtonsCase {
    const char* what;
    UINT type;
    std::vector<int> answers;
    int enter;
    int escape;
};

TEST(MessageBoxButtons, EnterChoosesTheDefaultAndEscapeTheNegativeAnswer)
{
    // With one button Escape also gives OK; with two, Escape gives the second answer whichever
    // button is the default.
    const ButtonsCase cases[] = {
        {"OK alone", MB_OK, {IDOK}, IDOK, IDOK},
        {"OK and Cancel", MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {"Yes and No", MB_YESNO | MB_ICONWARNING, {IDYES, IDNO}, IDYES, IDNO},
        {"Cancel made the default", MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {"No made the default", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {"a third button the box lacks", MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, IDNO},
        {"a second button the box lacks", MB_OK | MB_DEFBUTTON2, {IDOK}, IDOK, IDOK},
        {"an unknown button set", 0x0002, {IDOK}, IDOK, IDOK},
    };
    for (const ButtonsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MessageBoxButtons buttons = MessageBoxButtonsOf(c.type);
        EXPECT_EQ(buttons.answers, c.answers);
        EXPECT_EQ(buttons.defaultAnswer, c.enter);
        EXPECT_EQ(buttons.escapeAnswer, c.escape);
    }
}

TEST(MessageBoxButtons, ScriptedBoxesTellWhichAnswerIsTheDefault)
{
    CFakePlatform& platform = CFakePlatform::InstallNew();
    ShowMessageBox("a", "b", MB_YESNO | MB_DEFBUTTON2);
    ShowMessageBox("a", "b", MB_OKCANCEL);
    ASSERT_EQ(platform.ShownBoxes().size(), 2u);
    EXPECT_EQ(platform.ShownBoxes()[0].defaultAnswer, IDNO);
    EXPECT_EQ(platform.ShownBoxes()[1].defaultAnswer, IDOK);
}

}  // namespace
}  // namespace velmoor
