// The WebKit bridge's wire text: any request or reply decodes without fault; a request that
// decodes, sent again the way the page sends it, decodes to the same request; every reply the
// program makes reads back on the page as the value it carried.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/gtk/WebKitBridge.h"
#include "support/TextCoding.h"

using namespace velmoor;
using namespace velmoor::fuzz;

namespace {

void CheckRequest(const std::string& text)
{
    bridge::Request request;
    if (!bridge::DecodeRequest(text, request))
        return;
    bridge::Request again;
    Check(bridge::DecodeRequest(bridge::EncodeCall(request.name, request.args), again), "a re-sent request decodes");
    Check(again.name == request.name, "a re-sent request keeps its name");
    Check(again.args == request.args, "a re-sent request keeps its arguments");
}

double DoubleOf(const std::string& text)
{
    double number = 0;
    std::uint64_t bits = std::hash<std::string>{}(text);
    static_assert(sizeof bits == sizeof number);
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

// The value a script value becomes on the page, as script holds it.
ScriptValue OnThePage(const ScriptValue& value)
{
    switch (value.GetKind()) {
    case ScriptValue::Kind::String:
    case ScriptValue::Kind::Object: return ScriptValue::MakeString(Utf8ToUtf16(Utf16ToUtf8(value.Text())));
    case ScriptValue::Kind::Double: {
        const double number = value.Double();
        if (IsScriptInt32(number) && !(number == 0 && std::signbit(number)))
            return ScriptValue::MakeInt32(static_cast<std::int32_t>(number));
        return value;
    }
    default: return value;
    }
}

void CheckReplyRoundTrip(const std::string& field)
{
    const std::string text = field.empty() ? std::string() : field.substr(1);
    constexpr int kKinds = 7;
    ScriptValue value;
    switch (field.empty() ? 0 : static_cast<unsigned char>(field[0]) % kKinds) {
    case 1: value = ScriptValue::MakeString(Utf8ToUtf16(text)); break;
    case 2: value = ScriptValue::MakeInt32(static_cast<std::int32_t>(std::hash<std::string>{}(text))); break;
    case 3: value = ScriptValue::MakeBoolean(text.size() % 2 == 1); break;
    case 4: value = ScriptValue::MakeDouble(DoubleOf(text)); break;
    case 5: value = ScriptValue::MakeNull(); break;
    case 6: value = ScriptValue::MakeObject(Utf8ToUtf16(text)); break;
    default: break;
    }
    ScriptValue seen;
    Check(bridge::DecodeReply(bridge::EncodeReply(true, value), seen), "a success reply decodes");
    Check(seen == OnThePage(value), "a reply reads back as its value");
    Check(!bridge::DecodeReply(bridge::EncodeReply(false, value), seen), "a failure reply is an exception");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string request = input.Field();
    const std::string reply = input.Field();
    const std::string value = input.Rest();
    CheckRequest(request);
    ScriptValue seen;
    bridge::DecodeReply(reply, seen);
    CheckReplyRoundTrip(value);
    return 0;
}
