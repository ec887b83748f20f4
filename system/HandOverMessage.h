#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmoor {

// What a later start sends to the running program: a fixed header, then the start's command word
// up to the end of the stream.
constexpr std::string_view kHandOverHeader = "velmoor-start/1\n";
// A command line longer than this is a mistake, not a request: the word is cut there.
constexpr std::size_t kMaxHandOverWordBytes = 1024;
constexpr std::size_t kMaxHandOverBytes = kHandOverHeader.size() + kMaxHandOverWordBytes;
// The running program's answer once it has taken a request.
constexpr char kHandOverAck = '1';

// The message for `commandWord`, cut to kMaxHandOverWordBytes and at a zero byte.
std::string EncodeHandOver(std::string_view commandWord);
// The command word of a whole message; nothing for anything EncodeHandOver does not make.
std::optional<std::string> DecodeHandOver(std::string_view message);

}  // namespace velmoor
