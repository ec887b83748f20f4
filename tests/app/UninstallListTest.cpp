#include "app/CUninstallList.h"

#include <gtest/gtest.h>

#include "common/ScratchFolder.h"

#include <string>
#include <vector>

namespace velmoor {
namespace {

using namespace std::string_literals;

std::vector<std::string> Texts(const CUninstallList& list)
{
    std::vector<std::string> texts;
    for (const __UNISTINFO& item : list.Items())
        texts.push_back(item.text);
    return texts;
}

// What the installation saves the uninstaller reads back as it was: paths and the user id taken
// from a downloaded file's name may hold any byte but zero.
TEST(CUninstallList, ReadsBackEveryTextAsSaved)
{
    const std::vector<std::string> texts = {
        "/home/user/.local/share/gamenest/vuvedaredod/vuvedaredod",
        "12\r34",                // carriage return
        "line\r\n",              // a Windows line break
        "a\nb",
        " ",                     // only spaces
        "   ",
        "\t",
        "\r",
        " padded ",
        "<&>\"']]>",
        "用户",
        "\x01\x1f\x7f",
        "\xff\xfe",              // not UTF-8
    };
    CUninstallList saved;
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(saved.Add(texts[i], static_cast<int>(i))) << i;
    const test::ScratchFolder folder;
    const std::string path = (folder.Path() / "Unist.xml").string();
    ASSERT_TRUE(saved.Save(path));

    CUninstallList loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(Texts(loaded), texts);
    ASSERT_EQ(loaded.Items().size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(loaded.Items()[i].type, static_cast<int>(i));
}

TEST(CUninstallList, RefusesTextsItCannotStore)
{
    CUninstallList list;
    EXPECT_FALSE(list.Add("", 3));
    EXPECT_FALSE(list.Add("a\0b"s, 3)) << "a zero byte would cut the text";
    EXPECT_TRUE(list.Add("a", 3));
    EXPECT_EQ(Texts(list), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace velmoor
