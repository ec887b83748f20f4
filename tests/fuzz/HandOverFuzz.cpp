// The request a later start sends to the running program: any bytes decode without fault into a
// word no longer than the limit, and every word a start sends comes back as sent (cut to the limit).
#include <string>

#include "FuzzInput.h"
#include "system/HandOverMessage.h"

using namespace velmoor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto word = velmoor::DecodeHandOver(bytes)) {
        Check(word->size() <= velmoor::kMaxHandOverWordBytes, "a decoded word keeps the limit");
        Check(word->find('\0') == std::string::npos, "a decoded word holds no zero byte");
        Check(velmoor::EncodeHandOver(*word) == bytes, "a decoded message is what its word encodes to");
    }
    const std::string sent = bytes.substr(0, bytes.find('\0'));
    const auto received = velmoor::DecodeHandOver(velmoor::EncodeHandOver(sent));
    Check(received.has_value(), "every word a start sends is taken");
    Check(*received == sent.substr(0, velmoor::kMaxHandOverWordBytes), "the word arrives as sent, cut to the limit");
    return 0;
}
