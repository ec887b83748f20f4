/*
 * Drives the script bridge of a web host through the fake platform's headless web view. A page
 * calls a method of window.external, and the call is encoded as a request. The bridge decodes it
 * and dispatches it to the recording callbacks, and its reply is encoded back into a script value.
 * SetUp installs a new fake platform before creating the window and host, and the page is looked
 * up by control id only after the host exists. TearDown takes down the host before its window.
 */
#include "web/BridgeWire.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingCallbacks.h"
#include "support/TextCoding.h"
#include "tests/fake/CFakePlatform.h"
#include "web/CWebHost.h"

namespace velmoor::test {
namespace {

using bridge::ScriptValue;

// The id under which the fake platform files the host's web view; the bare host below uses the
// next id so both views exist at once.
constexpr UINT kControlId = 7;

class PageWindow : public CWnd {
public:
    // A 200 by 100 popup with no parent, enough to host the web control.
    bool Create() { return CreateEx(0, "page", WS_POPUP, {0, 0, 200, 100}, kNoWindow, 0); }
};

// Page script calling `window.external` of a bridged window, on the headless engine: every call
// goes through the same requests and replies the real engine's pages exchange.
class BridgeWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new fake platform per test, so views and state from earlier tests are not seen.
        platform = &CFakePlatform::InstallNew();
        ASSERT_TRUE(window.Create());
        ASSERT_TRUE(web.Create(window, {0, 0, 200, 100}, kControlId, nullptr));
        page = platform->WebView(kControlId);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        // The host goes before the window it was created in.
        web.TearDown();
        window.DestroyWindow();
    }

    // What the bridge received for one argument, as "<type>:<text>".
    std::string Received(const ScriptValue& arg)
    {
        bridge::Request request;
        // Encodes the argument as the page script would and decodes it again, so the result shows
        // the type tag the bridge assigns; for example, 42 gives the VT_I4 tag followed by ":42".
        if (!bridge::DecodeRequest(bridge::EncodeCall(u"WD_JAPI", {arg}), request) || request.args.size() != 1)
            return "<undecodable>";
        return std::to_string(request.args[0].Type()) + ":" + request.args[0].ToString();
    }

    CFakePlatform* platform = nullptr;
    PageWindow window;
    // Records each callback as text, such as "OnShowIM(v)", for the tests to compare.
    RecordingCallbacks callbacks;
    CWebHost web{false, &callbacks};
    CFakeWebView* page = nullptr;
};

TEST_F(BridgeWire, MethodNamesInAnyCaseUnknownOnesMissing)
{
    struct Case {
        std::u16string name;
        bool known;
    };
    // Matching ignores case but nothing else. An extra character, a space, a leading lone
    // surrogate or text shaped like more request fields makes the name unknown, and an unknown
    // name reaches no callback.
    const Case cases[] = {
        {u"WD_JAPI", true},           {u"wd_japi", true},      {u"Wd_JaPi", true},
        {u"OPENGAMEWINDOWNEW", true}, {u"api_close", true},    {u"NoSuchMethod", false},
        {u"WD_JAPI2", false},         {u"", false},            {u"WD JAPI", false},
        {u"WD_JAPI&a=s1", false},     {u"\xD800WD_JAPI", false},
    };
    for (const Case& c : cases) {
        callbacks.calls.clear();
        EXPECT_EQ(page->ScriptCallValues(c.name, {ScriptValue::MakeString(u"ShowIM"), ScriptValue::MakeString(u"v")}),
                  c.known)
            << Utf16ToUtf8(c.name);
        EXPECT_EQ(callbacks.calls.size(), c.known ? 1u : 0u) << Utf16ToUtf8(c.name);
    }
}

TEST_F(BridgeWire, ArgumentCountsReachTheBridgeInScriptOrder)
{
    // Counts run from 0 through 8. The callback only receives the first three arguments plus a
    // trailing 0, with empty text for missing ones; for example, a count of 1 gives
    // "OnOpenGameWindowNew(a0,,,0)".
    for (int count = 0; count <= 8; ++count) {
        std::vector<ScriptValue> args;
        for (int i = 0; i < count; ++i)
            args.push_back(ScriptValue::MakeString(u"a" + Utf8ToUtf16(std::to_string(i))));
        bridge::Request request;
        ASSERT_TRUE(bridge::DecodeRequest(bridge::EncodeCall(u"OpenGameWindowNew", args), request)) << count;
        EXPECT_EQ(request.name, "OpenGameWindowNew");
        ASSERT_EQ(request.args.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(request.args[i].ToString(), "a" + std::to_string(i));

        callbacks.calls.clear();
        // The same arguments also go through the view as a real page call, not just through encode
        // and decode.
        ASSERT_TRUE(page->ScriptCallValues(u"OpenGameWindowNew", args)) << count;
        const auto arg = [&](int i) { return i < count ? "a" + std::to_string(i) : std::string(); };
        EXPECT_EQ(callbacks.calls,
                  std::vector<std::string>{"OnOpenGameWindowNew(" + arg(0) + "," + arg(1) + "," + arg(2) + ",0)"});
    }
}

TEST_F(BridgeWire, EveryArgumentTypeKeepsItsTypeAndText)
{
    // Each expected text begins with the decimal variant type tag and a colon.
    const std::string text = std::to_string(VT_BSTR) + ":";
    const std::string integer = std::to_string(VT_I4) + ":";
    const std::string boolean = std::to_string(VT_BOOL) + ":";
    const std::string empty = std::to_string(VT_EMPTY) + ":";
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ScriptValue arg;
        std::string received;
    };
    // Numbers become VT_I4 only when whole and within the signed 32-bit range, and -0 becomes "0".
    // Anything else, 2147483648 included, goes as text written the way script prints numbers, such
    // as "1e+21", "1.5e-7" or "NaN". Null and a default value both arrive as VT_EMPTY with no
    // text, and objects as their string form.
    const Case cases[] = {
        {ScriptValue::MakeString(u"abc"), text + "abc"},
        {ScriptValue::MakeString(u""), text},
        {ScriptValue::MakeString(u"a&a=i1&n=x%41+b c=?#'()!*~"), text + "a&a=i1&n=x%41+b c=?#'()!*~"},
        {ScriptValue::MakeString(u"e"), text + "e"},
        {ScriptValue::MakeNumber(42), integer + "42"},
        {ScriptValue::MakeNumber(-7), integer + "-7"},
        {ScriptValue::MakeNumber(-0.0), integer + "0"},
        {ScriptValue::MakeNumber(2147483647), integer + "2147483647"},
        {ScriptValue::MakeNumber(-2147483648.0), integer + "-2147483648"},
        {ScriptValue::MakeNumber(2147483648.0), text + "2147483648"},
        {ScriptValue::MakeNumber(3.5), text + "3.5"},
        {ScriptValue::MakeNumber(0.1), text + "0.1"},
        {ScriptValue::MakeNumber(1e21), text + "1e+21"},
        {ScriptValue::MakeNumber(123456789012345680000.0), text + "123456789012345680000"},
        {ScriptValue::MakeNumber(0.000001), text + "0.000001"},
        {ScriptValue::MakeNumber(1.5e-7), text + "1.5e-7"},
        {ScriptValue::MakeNumber(std::nan("")), text + "NaN"},
        {ScriptValue::MakeNumber(-inf), text + "-Infinity"},
        {ScriptValue::MakeBoolean(true), boolean + "true"},
        {ScriptValue::MakeBoolean(false), boolean + "false"},
        {ScriptValue::MakeNull(), empty},
        {ScriptValue{}, empty},
        {ScriptValue::MakeObject(u"[object Object]"), text + "[object Object]"},
        {ScriptValue::MakeObject(u"1,2,3"), text + "1,2,3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Received(c.arg), c.received) << c.received;
}

TEST_F(BridgeWire, TextOutsideTheBasicPlaneAndLoneSurrogates)
{
    struct Case {
        std::u16string script;
        std::string received;
    };
    // A surrogate pair becomes one four-byte UTF-8 sequence. Every unpaired surrogate, including a
    // pair in the wrong order, becomes one U+FFFD, which is EF BF BD in UTF-8.
    const Case cases[] = {
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},                     // U+1F600, a surrogate pair
        {u"中文\xD83D\xDE00x", "中文\xF0\x9F\x98\x80x"},
        {u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},                    // lone high surrogate
        {u"\xDC00", "\xEF\xBF\xBD"},                               // lone low surrogate
        {u"x\xD83D", "x\xEF\xBF\xBD"},                             // high surrogate at the end
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // a pair the wrong way round
    };
    for (const Case& c : cases) {
        // Checked once through encode and decode, then again through a real page call that reaches
        // the callback.
        EXPECT_EQ(Received(ScriptValue::MakeString(c.script)), std::to_string(VT_BSTR) + ":" + c.received);
        callbacks.calls.clear();
        ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"ShowIM"), ScriptValue::MakeString(c.script)}));
        EXPECT_EQ(callbacks.calls, std::vector<std::string>{"OnShowIM(" + c.received + ")"});
    }
}

TEST_F(BridgeWire, MegabyteArgumentsArriveWhole)
{
    constexpr std::size_t kMegabyte = 1 << 20;
    std::u16string big;
    std::string expected;
    // Repeats a unit mixing request-syntax characters, Chinese and a surrogate pair until the
    // UTF-16 length reaches 1 MiB, while building the UTF-8 that should arrive.
    while (big.size() < kMegabyte) {
        big += u"ab&=%中\xD83D\xDE00";
        expected += "ab&=%中\xF0\x9F\x98\x80";
    }
    callbacks.calls.clear();
    ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"ShowIM"), ScriptValue::MakeString(big)}));
    ASSERT_EQ(callbacks.calls.size(), 1u);
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print two megabyte-long strings.
    EXPECT_TRUE(callbacks.calls[0] == "OnShowIM(" + expected + ")") << "the argument arrived changed";
}

TEST_F(BridgeWire, RepliesKeepTheirType)
{
    struct Case {
        bool succeeded;
        CVariant result;
        bool pageGetsValue;  // false: the page sees an exception
        ScriptValue value;
    };
    // A failed call makes the page see an exception whatever result it carried. Strings, 32-bit
    // integers and booleans come back with their own script types, and an empty variant comes back
    // as a default value.
    const Case cases[] = {
        {true, CVariant(), true, ScriptValue{}},
        {true, CVariant("1001"), true, ScriptValue::MakeString(u"1001")},
        {true, CVariant(""), true, ScriptValue::MakeString(u"")},
        {true, CVariant("中\xF0\x9F\x98\x80"), true, ScriptValue::MakeString(u"中\xD83D\xDE00")},
        {true, CVariant(std::int32_t{-12}), true, ScriptValue::MakeNumber(-12)},
        {true, CVariant(true), true, ScriptValue::MakeBoolean(true)},
        {true, CVariant(false), true, ScriptValue::MakeBoolean(false)},
        {false, CVariant("ignored"), false, ScriptValue{}},
    };
    for (const Case& c : cases) {
        // Seeded with "stale" so each case shows that decoding overwrites the value, including on
        // failure.
        ScriptValue value = ScriptValue::MakeString(u"stale");
        EXPECT_EQ(bridge::DecodeReply(bridge::EncodeReply(c.succeeded, c.result), value), c.pageGetsValue);
        EXPECT_TRUE(value == c.value) << c.result.ToString();
    }

    ScriptValue version;
    // getApiVersion answers the string "1"; the same variable is then reused for closedBox, to
    // show that a call without a value overwrites it.
    ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"getApiVersion")}, &version));
    EXPECT_TRUE(version == ScriptValue::MakeString(u"1"));
    ASSERT_TRUE(page->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"closedBox")}, &version));
    EXPECT_EQ(version.kind, ScriptValue::Undefined) << "a call without a value gives undefined";
}

TEST_F(BridgeWire, RequestsNoPageSendsAreRefused)
{
    // Any page of the view can post to the bridge; nothing malformed reaches a window.
    for (const char* request : {"", "x=1", "n=%", "n=%4", "n=%ZZ", "n=WD_JAPI&", "n=WD_JAPI&a=", "n=WD_JAPI&a=z1",
                                "n=WD_JAPI&b=sx", "n=WD_JAPI&a=i12x", "n=WD_JAPI&a=i+1", "n=WD_JAPI&a=i99999999999",
                                "n=WD_JAPI&a=b2", "n=WD_JAPI&a=e1", "n=WD_JAPI&a=s%G0"}) {
        bridge::Request decoded;
        EXPECT_FALSE(bridge::DecodeRequest(request, decoded)) << request;
        // Every refused request is answered "0" on the call channel.
        EXPECT_EQ(web.Browser().AnswerExternal(bridge::kCall, request), "0") << request;
    }
    // A request on a channel the bridge does not know is refused even when well-formed, and no
    // refused request reaches a callback.
    EXPECT_EQ(web.Browser().AnswerExternal("elsewhere", "n=WD_JAPI"), "0");
    EXPECT_TRUE(callbacks.calls.empty());

    // Bytes that are not UTF-8 arrive replaced, never as they stand.
    callbacks.calls.clear();
    // "1" means the call was accepted. 0xFF can never start UTF-8, and 0xC3 at the end lacks its
    // continuation byte, so each becomes one replacement.
    EXPECT_EQ(web.Browser().AnswerExternal(bridge::kCall, "n=WD_JAPI&a=sShowIM&a=s%FFx%C3"), "1");
    EXPECT_EQ(callbacks.calls, std::vector<std::string>{"OnShowIM(\xEF\xBF\xBDx\xEF\xBF\xBD)"});
    // A sequence cut short is one replacement, not one per byte.
    callbacks.calls.clear();
    // E4 B8 begins a three-byte sequence but lacks its last byte, so the two bytes become a single
    // replacement before "x".
    EXPECT_EQ(web.Browser().AnswerExternal(bridge::kCall, "n=WD_JAPI&a=sShowIM&a=s%E4%B8x"), "1");
    EXPECT_EQ(callbacks.calls, std::vector<std::string>{"OnShowIM(\xEF\xBF\xBDx)"});
}

TEST_F(BridgeWire, WindowsWithoutABridgeAnswerNothing)
{
    // A second host made without callbacks, inside the same window under the next control id.
    CWebHost bare(true, nullptr);
    ASSERT_TRUE(bare.Create(window, {0, 0, 200, 100}, kControlId + 1, nullptr));
    CFakeWebView* gamePage = platform->WebView(kControlId + 1);
    ASSERT_NE(gamePage, nullptr);
    // Its page cannot call the method, and a lookup of the method name through the host is also
    // answered "0".
    EXPECT_FALSE(gamePage->ScriptCallValues(u"WD_JAPI", {ScriptValue::MakeString(u"getApiVersion")}));
    EXPECT_EQ(bare.Browser().AnswerExternal(bridge::kLookup, bridge::EncodeLookup(u"WD_JAPI")), "0");
}

TEST(BridgePageScript, EveryPlaceholderIsFilledAndQuoted)
{
    // PageScript fills each "@" placeholder. The test checks that none is left, that each value is
    // single-quoted, and that the apostrophe in "it's" is escaped with a backslash.
    const std::string script = bridge::PageScript("velmoor-bridge://bridge/", "it's");
    EXPECT_EQ(script.find('@'), std::string::npos);
    EXPECT_NE(script.find("'velmoor-bridge://bridge/'"), std::string::npos);
    EXPECT_NE(script.find("'it\\'s'"), std::string::npos);
    EXPECT_NE(script.find(std::string("'") + bridge::kLookup + "'"), std::string::npos);
    EXPECT_NE(script.find(std::string("'") + bridge::kCall + "'"), std::string::npos);
}

}  // namespace
}  // namespace velmoor::test
