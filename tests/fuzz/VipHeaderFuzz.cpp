// The notice window's header rules: any header and argument give a header of the expected shape,
// an argument without "|" changes nothing, and well-formed UTF-8 stays well-formed.
#include <string>

#include "FuzzInput.h"
#include "support/TextCoding.h"
#include "ui/game/VipHeader.h"

using namespace velmoor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    // The first field is the current header; everything after it becomes the argument, so
    // arguments holding any number of "|" are reached.
    const std::string header = input.Field();
    const std::string argument = input.Rest();

    const velmoor::VipHeaderUpdate update = velmoor::UpdateVipHeader(header, argument);
    const std::size_t bar = argument.find('|');
    if (bar == std::string::npos) {
        Check(!update.changed && !update.stopFlashing, "an argument without \"|\" is not taken");
        Check(update.header == header, "an argument without \"|\" leaves the header");
        return 0;
    }
    Check(update.changed, "an argument with \"|\" is taken");
    // Only the text before the first "|" is the name: for the argument "a|b|c" the expected name
    // is "a".
    const std::string name = argument.substr(0, bar);
    // A name holding "undefined" anywhere, such as "xundefinedy", is expected to be replaced by
    // the fixed no-agent text.
    const std::string who = name.find("undefined") != std::string::npos ? "客服不在线" : name;
    // Which of the two shapes is expected follows the update's own stopFlashing flag; the test
    // does not derive it from the argument.
    if (update.stopFlashing)
        Check(update.header == who + "[离线]", "offline: the name marked offline");
    else
        Check(update.header == "我正在和[" + who + "]聊天", "online: chatting with the name");
    // Well-formedness is required only when both inputs are well-formed; other inputs are checked
    // for shape alone.
    if (velmoor::IsValidUtf8(header) && velmoor::IsValidUtf8(argument))
        Check(velmoor::IsValidUtf8(update.header), "well-formed text stays well-formed");
    return 0;
}
