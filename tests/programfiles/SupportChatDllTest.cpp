// The customer-service plug-in as the game window loads it on Windows: SupportChat.dll with its
// helper DLL beside it and nothing else, its exports found by their plain names.
#include "plugin/supportchat/SupportChat.h"
#include "system/SharedLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmoor {
namespace {

constexpr const char* kAccount = "20260001";
constexpr const char* kGroup = "DOZeroz";
constexpr const char kGbkTitle[] = "\xD7\xC9\xD1\xAF-";  // "咨询-" in GBK

std::unique_ptr<ISharedLibrary> LoadPlugin()
{
    std::string error;
    auto library = OpenSharedLibrary(SUPPORTCHAT_LIBRARY, LibraryUnload::WithHolder, &error);
    EXPECT_NE(library, nullptr) << SUPPORTCHAT_LIBRARY << ": " << error;
    return library;
}

TEST(SupportChatDll, LoadsAndExportsEveryNameUndecorated)
{
    const auto library = LoadPlugin();
    ASSERT_NE(library, nullptr);
    for (const char* name : {"init", "ongetlok", "onstate", "setacc", "setlnk"})
        EXPECT_NE(library->FindFunction(name), nullptr) << name;
}

// Before any registration the calls need no chat service: they answer at once, and the plug-in
// unloads afterwards (its state and threads go with it).
TEST(SupportChatDll, CallsBeforeARegistrationAnswerWithoutTheService)
{
    const auto library = LoadPlugin();
    ASSERT_NE(library, nullptr);
    const auto onGetLink = FindLibraryFunction<SupportChatOnGetLinkFn>(*library, "ongetlok");
    const auto setAccount = FindLibraryFunction<SupportChatSetAccountFn>(*library, "setacc");
    const auto setLink = FindLibraryFunction<SupportChatSetLinkFn>(*library, "setlnk");
    ASSERT_TRUE(onGetLink && setAccount && setLink);
    onGetLink(nullptr);
    EXPECT_EQ(setAccount(kAccount, kGroup, kGbkTitle, "10001"), 0);
    const char* link = setLink(kAccount, kGroup, "player", kGbkTitle, "10001");
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link, "");
}

}  // namespace
}  // namespace velmoor
