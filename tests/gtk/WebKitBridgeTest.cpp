#include "platform/gtk/WebKitBridge.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TextCoding.h"

namespace velmoor::test {
namespace {

// A host with one member, answering every call with a set value; remembers what reached it.
class FakeHost : public IWebViewHost {
public:
    bool SuppressContextMenu() override { return false; }
    DWORD HostFlags() override { return 0; }
    bool HasExternal() override { return true; }
    bool HasExternalMember(const std::u16string& name) override
    {
        ++asked;
        return name == member;
    }
    bool CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args, ScriptValue& result) override
    {
        ++asked;
        calls.push_back({name, args});
        result = reply;
        return succeeds && name == member;
    }

    std::u16string member = u"WD_JAPI";
    ScriptValue reply;
    bool succeeds = true;
    int asked = 0;
    std::vector<bridge::Request> calls;
};

// One argument as the page's script sends it and as the program reads it back.
ScriptValue Carried(const ScriptValue& arg)
{
    bridge::Request request;
    if (!bridge::DecodeRequest(bridge::EncodeCall(u"WD_JAPI", {arg}), request) || request.args.size() != 1)
        return ScriptValue::MakeString(u"<undecodable>");
    return request.args[0];
}

TEST(WebKitBridge, EveryArgumentArrivesAsThePageHeldIt)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ScriptValue sent;
        ScriptValue received;
    };
    const auto same = [](ScriptValue v) { return Case{v, v}; };
    const Case cases[] = {
        same(ScriptValue::MakeString(u"abc")),
        same(ScriptValue::MakeString(u"")),
        same(ScriptValue::MakeString(u"a&a=i1&n=x%41+b c=?#'()!*~")),
        same(ScriptValue::MakeString(u"e")),
        same(ScriptValue::MakeString(u"中\xD83D\xDE00")),
        same(ScriptValue::MakeInt32(42)),
        same(ScriptValue::MakeInt32(std::numeric_limits<std::int32_t>::min())),
        // Script sends a number it holds as an integer as one, -0 included.
        {ScriptValue::MakeDouble(7), ScriptValue::MakeInt32(7)},
        {ScriptValue::MakeDouble(-0.0), ScriptValue::MakeInt32(0)},
        same(ScriptValue::MakeDouble(2147483648.0)),
        same(ScriptValue::MakeDouble(3.5)),
        same(ScriptValue::MakeDouble(0.1)),
        same(ScriptValue::MakeDouble(1e21)),
        same(ScriptValue::MakeDouble(1.5e-7)),
        same(ScriptValue::MakeDouble(-5e-324)),
        same(ScriptValue::MakeDouble(std::numeric_limits<double>::max())),
        same(ScriptValue::MakeDouble(std::nan(""))),
        same(ScriptValue::MakeDouble(inf)),
        same(ScriptValue::MakeDouble(-inf)),
        same(ScriptValue::MakeBoolean(true)),
        same(ScriptValue::MakeBoolean(false)),
        same(ScriptValue::MakeNull()),
        same(ScriptValue{}),
        same(ScriptValue::MakeObject(u"[object Object]")),
        same(ScriptValue::MakeObject(u"")),
        // The page's script sends text well-formed: a lone surrogate travels as U+FFFD.
        {ScriptValue::MakeString(u"a\xD800" u"b"), ScriptValue::MakeString(u"a\xFFFD" u"b")},
        {ScriptValue::MakeString(u"\xDE00\xD83D"), ScriptValue::MakeString(u"\xFFFD\xFFFD")},
        {ScriptValue::MakeObject(u"x\xDC00"), ScriptValue::MakeObject(u"x\xFFFD")},
    };
    for (const Case& c : cases) {
        const ScriptValue received = Carried(c.sent);
        EXPECT_TRUE(received == c.received) << bridge::EncodeCall(u"", {c.sent});
    }
}

TEST(WebKitBridge, NamesAndArgumentsArriveWholeAndInOrder)
{
    constexpr std::size_t kMegabyte = 1 << 20;
    std::u16string big;
    while (big.size() < kMegabyte)
        big += u"ab&=%中\xD83D\xDE00";
    for (int count = 0; count <= 8; ++count) {
        std::vector<ScriptValue> args;
        for (int i = 0; i < count; ++i)
            args.push_back(ScriptValue::MakeString(u"a" + Utf8ToUtf16(std::to_string(i))));
        args.push_back(ScriptValue::MakeString(big));
        bridge::Request request;
        ASSERT_TRUE(bridge::DecodeRequest(bridge::EncodeCall(u"Open&n=Game\xD83D\xDE00", args), request)) << count;
        EXPECT_EQ(request.name, u"Open&n=Game\xD83D\xDE00");
        EXPECT_TRUE(request.args == args) << count;
    }
}

TEST(WebKitBridge, RepliesReadOnThePageAsTheValue)
{
    struct Case {
        bool succeeded;
        ScriptValue result;
        bool pageGetsValue;  // false: the page sees an exception
        ScriptValue value;
    };
    const Case cases[] = {
        {true, ScriptValue{}, true, ScriptValue{}},
        {true, ScriptValue::MakeNull(), true, ScriptValue::MakeNull()},
        {true, ScriptValue::MakeString(u"1001"), true, ScriptValue::MakeString(u"1001")},
        {true, ScriptValue::MakeString(u""), true, ScriptValue::MakeString(u"")},
        {true, ScriptValue::MakeString(u"中\xD83D\xDE00"), true, ScriptValue::MakeString(u"中\xD83D\xDE00")},
        {true, ScriptValue::MakeString(u"\xD800"), true, ScriptValue::MakeString(u"\xFFFD")},
        {true, ScriptValue::MakeInt32(-12), true, ScriptValue::MakeInt32(-12)},
        {true, ScriptValue::MakeDouble(3.5), true, ScriptValue::MakeDouble(3.5)},
        {true, ScriptValue::MakeDouble(-0.0), true, ScriptValue::MakeDouble(-0.0)},
        {true, ScriptValue::MakeDouble(std::nan("")), true, ScriptValue::MakeDouble(std::nan(""))},
        {true, ScriptValue::MakeBoolean(true), true, ScriptValue::MakeBoolean(true)},
        {true, ScriptValue::MakeBoolean(false), true, ScriptValue::MakeBoolean(false)},
        {true, ScriptValue::MakeObject(u"[object Object]"), true, ScriptValue::MakeString(u"[object Object]")},
        {false, ScriptValue::MakeString(u"ignored"), false, ScriptValue{}},
    };
    for (const Case& c : cases) {
        ScriptValue value = ScriptValue::MakeString(u"stale");
        const std::string reply = bridge::EncodeReply(c.succeeded, c.result);
        EXPECT_EQ(bridge::DecodeReply(reply, value), c.pageGetsValue) << reply;
        EXPECT_TRUE(value == c.value) << reply;
    }
}

TEST(WebKitBridge, TheHostAnswersLookupsAndCalls)
{
    FakeHost host;
    EXPECT_EQ(bridge::Answer(host, bridge::kLookup, bridge::EncodeLookup(u"WD_JAPI")), "1");
    EXPECT_EQ(bridge::Answer(host, bridge::kLookup, bridge::EncodeLookup(u"Other")), "0");

    host.reply = ScriptValue::MakeString(u"1001");
    const std::vector<ScriptValue> args{ScriptValue::MakeString(u"getClientVersion"), ScriptValue::MakeInt32(3)};
    EXPECT_EQ(bridge::Answer(host, bridge::kCall, bridge::EncodeCall(u"WD_JAPI", args)), "21001");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, u"WD_JAPI");
    EXPECT_TRUE(host.calls[0].args == args);

    host.succeeds = false;
    EXPECT_EQ(bridge::Answer(host, bridge::kCall, bridge::EncodeCall(u"WD_JAPI", {})), bridge::kRefused);
}

TEST(WebKitBridge, RequestsNoPageSendsAreRefusedUnasked)
{
    // Any page of the view can post to the bridge; nothing malformed reaches the host.
    FakeHost host;
    for (const char* request : {"", "x=1", "n=%", "n=%4", "n=%ZZ", "n=WD_JAPI&", "n=WD_JAPI&a=", "n=WD_JAPI&a=z1",
                                "n=WD_JAPI&b=sx", "n=WD_JAPI&a=i12x", "n=WD_JAPI&a=i+1", "n=WD_JAPI&a=i99999999999",
                                "n=WD_JAPI&a=b2", "n=WD_JAPI&a=e1", "n=WD_JAPI&a=n0", "n=WD_JAPI&a=s%G0",
                                "n=WD_JAPI&a=d", "n=WD_JAPI&a=dx", "n=WD_JAPI&a=d1e999", "n=WD_JAPI&a=d%2B1.5",
                                "n=WD_JAPI&a=d1.5x", "n=WD_JAPI&a=d7", "n=WD_JAPI&a=d-0", "n=WD_JAPI&a=o%"}) {
        bridge::Request decoded;
        EXPECT_FALSE(bridge::DecodeRequest(request, decoded)) << request;
        EXPECT_EQ(bridge::Answer(host, bridge::kCall, request), bridge::kRefused) << request;
        EXPECT_EQ(bridge::Answer(host, bridge::kLookup, request), bridge::kRefused) << request;
    }
    EXPECT_EQ(bridge::Answer(host, "elsewhere", "n=WD_JAPI"), bridge::kRefused);
    EXPECT_EQ(host.asked, 0);
}

TEST(WebKitBridge, BytesThatAreNotUtf8ArriveReplaced)
{
    struct Case {
        const char* request;
        std::u16string received;
    };
    const Case cases[] = {
        {"n=WD_JAPI&a=s%FFx%C3", u"\xFFFDx\xFFFD"},
        {"n=WD_JAPI&a=s%E4%B8x", u"\xFFFDx"},  // a sequence cut short is one replacement
        {"n=WD_JAPI&a=s%ED%A0%80", u"\xFFFD\xFFFD\xFFFD"},  // an encoded surrogate
    };
    for (const Case& c : cases) {
        FakeHost host;
        EXPECT_EQ(bridge::Answer(host, bridge::kCall, c.request), "1") << c.request;
        ASSERT_EQ(host.calls.size(), 1u) << c.request;
        EXPECT_TRUE(host.calls[0].args == std::vector<ScriptValue>{ScriptValue::MakeString(c.received)}) << c.request;
    }
}

TEST(WebKitBridge, PageScriptHasEveryPlaceholderFilledAndQuoted)
{
    const std::string script = bridge::PageScript("velmoor-bridge://bridge/", "it's");
    EXPECT_EQ(script.find('@'), std::string::npos);
    EXPECT_NE(script.find("'velmoor-bridge://bridge/'"), std::string::npos);
    EXPECT_NE(script.find("'it\\'s'"), std::string::npos);
    EXPECT_NE(script.find(std::string("'") + bridge::kLookup + "'"), std::string::npos);
    EXPECT_NE(script.find(std::string("'") + bridge::kCall + "'"), std::string::npos);
}

}  // namespace
}  // namespace velmoor::test
