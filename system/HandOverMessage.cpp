/*
 * Builds the header-plus-word message a later start sends, and accepts only messages of that
 * shape.
 */
#include "system/HandOverMessage.h"

namespace velmoor {

std::string EncodeHandOver(std::string_view commandWord)
{
    commandWord = commandWord.substr(0, commandWord.find('\0'));
    commandWord = commandWord.substr(0, kMaxHandOverWordBytes);
    std::string message(kHandOverHeader);
    message.append(commandWord);
    return message;
}

std::optional<std::string> DecodeHandOver(std::string_view message)
{
    // The size limit applies to the whole message, so a header plus 1024 word bytes passes but
    // 1025 word bytes do not.
    if (!message.starts_with(kHandOverHeader) || message.size() > kMaxHandOverBytes)
        return std::nullopt;
    message.remove_prefix(kHandOverHeader.size());
    if (message.find('\0') != std::string_view::npos)
        return std::nullopt;
    return std::string(message);
}

}  // namespace velmoor
