#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingCallbacks.h"
#include "tests/fake/CFakePlatform.h"
#include "support/TextCoding.h"
#include "web/CWebHost.h"

namespace velmoor::test {
namespace {

constexpr UINT kControlId = 7;

class PageWindow : public CWnd {
public:
    bool Create() { return CreateEx(0, "page", WS_POPUP, {0, 0, 200, 100}, kNoWindow, 0); }
};

// Page script calling `window.external` of a bridged window on the headless engine, which hands
// the browser the script's names and values as every engine does.
class ExternalCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        ASSERT_TRUE(window.Create());
        ASSERT_TRUE(web.Create(window, {0, 0, 200, 100}, kControlId, nullptr));
        page = platform->WebView(kControlId);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        web.TearDown();
        window.DestroyWindow();
    }

    CFakePlatform* platform = nullptr;
    PageWindow window;
    RecordingCallbacks callbacks;
    CWebHost web{false, &callbacks};
    CFakeWebView* page = nullptr;
};

TEST_F(ExternalCalls, MethodNamesInAnyCaseUnknownOnesMissing)
{
    struct Case {
        std::u16string name;
        bool known;
    };
    const Case cases[] = {
        {u"WD_JAPI", true},           {u"wd_japi", true},      {u"Wd_JaPi", true},
        {u"OPENGAMEWINDOWNEW", true}, {u"api_close", true},    {u"NoSuchMethod", false},
        {u"WD_JAPI2", false},         {u"", false},            {u"WD JAPI", false},
        {u"WD_JAPI&a=s1", false},     {u"\xD800WD_JAPI", false},
    };
    for (const Case& c : cases) {
        callbacks.calls.clear();
        EXPECT_EQ(web.Browser().HasExternalMember(c.name), c.known) << Utf16ToUtf8(c.name);
        EXPECT_EQ(page->ScriptCallValues(c.name, {ScriptValue::MakeString(u"ShowIM"), ScriptValue::MakeString(u"v")}),
                  c.known)
            << Utf16ToUtf8(c.name);
        EXPECT_EQ(callbacks.calls.size(), c.known ? 1u : 0u) << Utf16ToUtf8(c.name);
    }
    // A call without a lookup first (a forged request) fails the same way.
    ScriptValue result = ScriptValue::MakeString(u"stale");
    EXPECT_FALSE(web.Browser().CallExternal(u"NoSuchMethod", {}, result));
    EXPECT_TRUE(result == ScriptValue());
}

TEST_F(ExternalCalls, ArgumentCountsReachTheWindowInScriptOrder)
{
    for (int count = 0; count <= 8; ++count) {
        std::vector<ScriptValue> args;
        for (int i = 0; i < count; ++i)
            args.push_back(ScriptValue::MakeString(u"a" + Utf8ToUtf16(std::to_string(i))));
        callbacks.calls.clear();
        ASSERT_TRUE(page->ScriptCallValues(u"OpenGameWindowNew", args)) << count;
        const auto arg = [&](int i) { return i < count ? "a" + std::to_string(i) : std::string(); };
        EXPECT_EQ(callbacks.calls,
                  std::vector<std::string>{"OnOpenGameWindowNew(" + arg(0) + "," + arg(1) + "," + arg(2) + ",0)"});
    }
}

TEST_F(ExternalCalls, TextOutsideTheBasicPlaneAndLoneSurrogates)
{
    struct Case {
        std::u16string script;
        std::string received;
    };
    const Case cases[] = {
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},                     // U+1F600, a surrogate pair
        {u"中文\xD83D\xDE00x", "中文\xF0\x9F\x98\x80x"},
        {u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},                    // lone high surrogate
        {u"\xDC00", "\xEF\xBF\xBD"},                               // lone low surrogate
        {u"x\xD83D", "x\xEF\xBF\xBD"},                             // high surrogate at the end
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // a pair the wrong way round
    };
    for (const Case& c : cases) {
        callbacks.calls.clear();
        ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"ShowIM"), ScriptValue::MakeString(c.script)}));
        EXPECT_EQ(callbacks.calls, std::vector<std::string>{"OnShowIM(" + c.received + ")"});
    }
}

TEST_F(ExternalCalls, ArgumentsOfOtherTypesReachTheWindowAsTheirText)
{
    struct Case {
        ScriptValue arg;
        std::string received;
    };
    const Case cases[] = {
        {ScriptValue::MakeInt32(12), "12"},
        {ScriptValue::MakeDouble(3.5), "3.5"},
        {ScriptValue::MakeBoolean(true), "true"},
        {ScriptValue::MakeNull(), ""},
        {ScriptValue::MakeObject(u"[object Object]"), "[object Object]"},
    };
    for (const Case& c : cases) {
        callbacks.calls.clear();
        ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"ShowIM"), c.arg}));
        EXPECT_EQ(callbacks.calls, std::vector<std::string>{"OnShowIM(" + c.received + ")"});
    }
}

TEST_F(ExternalCalls, MegabyteArgumentsArriveWhole)
{
    constexpr std::size_t kMegabyte = 1 << 20;
    std::u16string big;
    std::string expected;
    while (big.size() < kMegabyte) {
        big += u"ab&=%中\xD83D\xDE00";
        expected += "ab&=%中\xF0\x9F\x98\x80";
    }
    callbacks.calls.clear();
    ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"ShowIM"), ScriptValue::MakeString(big)}));
    ASSERT_EQ(callbacks.calls.size(), 1u);
    EXPECT_TRUE(callbacks.calls[0] == "OnShowIM(" + expected + ")") << "the argument arrived changed";
}

TEST_F(ExternalCalls, ThePageGetsTheMembersValue)
{
    ScriptValue version;
    ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"getApiVersion")}, &version));
    EXPECT_TRUE(version == ScriptValue::MakeString(u"1"));
    ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"closedBox")}, &version));
    EXPECT_TRUE(version == ScriptValue()) << "a call without a value gives undefined";
}

TEST_F(ExternalCalls, WindowsWithoutABridgeAnswerNothing)
{
    CWebHost bare(true, nullptr);
    ASSERT_TRUE(bare.Create(window, {0, 0, 200, 100}, kControlId + 1, nullptr));
    CFakeWebView* gamePage = platform->WebView(kControlId + 1);
    ASSERT_NE(gamePage, nullptr);
    EXPECT_FALSE(gamePage->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"getApiVersion")}));
    EXPECT_FALSE(bare.Browser().HasExternalMember(u"WD_JAPI"));
    ScriptValue result;
    EXPECT_FALSE(bare.Browser().CallExternal(u"WD_JAPI", {ScriptValue::MakeString(u"getApiVersion")}, result));
}

}  // namespace
}  // namespace velmoor::test
