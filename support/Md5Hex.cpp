#include "support/Md5Hex.h"

#include "support/CMd5.h"
#include "support/TextCoding.h"
#include "system/NarrowText.h"

namespace velmoor {

namespace {

// The text up to its first zero character: the digest has always been taken over a
// zero-terminated text.
std::string UpToZero(const std::string& text)
{
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string Md5Hex(const std::string& utf8Text)
{
    const std::string narrow = UpToZero(ToSystemNarrowText(RepairUtf8(UpToZero(utf8Text))));
    CMd5 md5;
    md5.Update(narrow);
    return md5.HexDigest();
}

}  // namespace velmoor
