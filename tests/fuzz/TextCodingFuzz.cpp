// The text conversions and the percent-encoder: repaired text is valid UTF-8, valid text passes
// unchanged, the check agrees with an independent one, and the way through UTF-16 repairs the
// same way; encoded text holds only safe characters and decodes to what was encoded.
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "support/TextCoding.h"
#include "support/PercentEncode.h"

using namespace velmoor::fuzz;

namespace {

// Well-formed UTF-8 as the Unicode standard defines it (shortest forms, no surrogates, at most
// U+10FFFF); zero bytes are allowed.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned lo = 0x80, hi = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b == 0xE0) { length = 3; lo = 0xA0; }
        else if (b >= 0xE1 && b <= 0xEC) length = 3;
        else if (b == 0xED) { length = 3; hi = 0x9F; }
        else if (b >= 0xEE && b <= 0xEF) length = 3;
        else if (b == 0xF0) { length = 4; lo = 0x90; }
        else if (b >= 0xF1 && b <= 0xF3) length = 4;
        else if (b == 0xF4) { length = 4; hi = 0x8F; }
        else return false;
        if (i + length > text.size())
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < lo || second > hi)
            return false;
        for (int k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void CheckPercentEncode(std::string_view text)
{
    const std::string encoded = velmoor::PercentEncode(text, velmoor::IsNotUnreserved);
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            Check(IsUnreserved(encoded[i]), "only unreserved characters stand as they are");
            decoded += encoded[i];
            continue;
        }
        Check(i + 2 < encoded.size(), "an escape has two digits");
        const int high = HexValue(encoded[i + 1]);
        const int low = HexValue(encoded[i + 2]);
        Check(high >= 0 && low >= 0, "escapes are upper-case hex");
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    Check(decoded == text, "encoded text decodes to the original");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string repaired = velmoor::RepairUtf8(bytes);
    Check(IsValidUtf8(repaired), "repaired text is valid UTF-8");
    Check(velmoor::RepairUtf8(repaired) == repaired, "repairing twice changes nothing");
    Check(velmoor::IsValidUtf8(bytes) == IsValidUtf8(bytes), "the program's check agrees");
    if (IsValidUtf8(bytes))
        Check(repaired == bytes, "valid text passes unchanged");
    const std::u16string wide = velmoor::Utf8ToUtf16(bytes);
    Check(velmoor::Utf16ToUtf8(wide) == repaired, "through UTF-16 is the same repair");
    // Any units at all, lone surrogates included, give valid UTF-8.
    constexpr unsigned kByteBits = 8;
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << kByteBits));
    Check(IsValidUtf8(velmoor::Utf16ToUtf8(units)), "any UTF-16 gives valid UTF-8");
    CheckPercentEncode(bytes);
    return 0;
}
