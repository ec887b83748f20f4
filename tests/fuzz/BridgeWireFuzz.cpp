// The bridge's wire text: any request or reply decodes without fault; a request that decodes,
// sent again the way the page sends it, decodes to the same request; every reply the program
// makes reads back on the page as the value it carried.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "support/TextCoding.h"
#include "web/BridgeWire.h"

using namespace velmoor;
using namespace velmoor::fuzz;

namespace {

bool SurvivesUtf16(const std::string& text)
{
    return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

void CheckRequest(const std::string& text)
{
    bridge::Request request;
    if (!bridge::DecodeRequest(text, request))
        return;
    if (!SurvivesUtf16(request.name))
        return;
    std::vector<bridge::ScriptValue> values;
    for (const CVariant& arg : request.args) {
        switch (arg.Type()) {
        case VT_EMPTY: values.push_back(bridge::ScriptValue::MakeNull()); break;
        case VT_BOOL: values.push_back(bridge::ScriptValue::MakeBoolean(arg.ToString() == "true")); break;
        case VT_I4: values.push_back(bridge::ScriptValue::MakeNumber(std::stod(arg.ToString()))); break;
        default:
            if (!SurvivesUtf16(arg.ToString()))
                return;
            values.push_back(bridge::ScriptValue::MakeString(Utf8ToUtf16(arg.ToString())));
        }
    }
    bridge::Request again;
    Check(bridge::DecodeRequest(bridge::EncodeCall(Utf8ToUtf16(request.name), values), again),
          "a re-sent request decodes");
    Check(again.name == request.name, "a re-sent request keeps its name");
    Check(again.args == request.args, "a re-sent request keeps its arguments");
}

void CheckReplyRoundTrip(const std::string& field)
{
    const std::string text = field.empty() ? std::string() : field.substr(1);
    CVariant value;
    switch (field.empty() ? 0 : field[0] % 4) {
    case 1: value = CVariant(text); break;
    case 2: value = CVariant(static_cast<std::int32_t>(std::hash<std::string>{}(text))); break;
    case 3: value = CVariant(text.size() % 2 == 1); break;
    default: break;
    }
    bridge::ScriptValue seen;
    Check(bridge::DecodeReply(bridge::EncodeReply(true, value), seen), "a success reply decodes");
    switch (value.Type()) {
    case VT_EMPTY: Check(seen.kind == bridge::ScriptValue::Undefined, "no value reads as undefined"); break;
    case VT_BOOL: Check(seen == bridge::ScriptValue::MakeBoolean(value.ToString() == "true"), "a boolean reads back"); break;
    case VT_I4: Check(seen == bridge::ScriptValue::MakeNumber(std::stod(value.ToString())), "an integer reads back"); break;
    default: Check(seen == bridge::ScriptValue::MakeString(Utf8ToUtf16(text)), "a string reads back"); break;
    }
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
    bridge::ScriptValue seen;
    bridge::DecodeReply(reply, seen);
    CheckReplyRoundTrip(value);
    return 0;
}
