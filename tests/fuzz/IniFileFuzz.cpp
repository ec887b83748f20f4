// The settings file: any file content reads without fault, and a value the writer accepts reads
// back (trimmed, as the reader trims) while another key's value stays as it was.
#include <string>

#include "FuzzInput.h"
#include "app/CIniFile.h"
#include "support/TextUtils.h"

using velmoor::CIniFile;
using namespace velmoor::fuzz;

namespace {

constexpr int kReadBufferChars = 260;

// The reader's own rule for surrounding white space.
std::string TrimSpaces(const std::string& text)
{
    return std::string(velmoor::TrimWhiteSpace(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string section = input.Field();
    const std::string key = input.Field();
    const std::string value = input.Field();
    const std::string otherKey = input.Field();
    const std::string content = input.Rest();

    const std::string path = (ScratchFolder() / "settings.ini").string();
    WriteBytes(path, content);

    CIniFile::GetString(path, section, key, "default", kReadBufferChars);
    CIniFile::GetInt(path, section, key, -1);
    const auto otherBefore = CIniFile::FindValue(path, section, otherKey);

    if (!CIniFile::WriteString(path, section, key, value))
        return 0;

    const auto readBack = CIniFile::FindValue(path, section, key);
    Check(readBack.has_value(), "a written key is found");
    Check(*readBack == TrimSpaces(value), "a written value reads back");

    std::string lowerKey = TrimSpaces(key);
    std::string lowerOther = TrimSpaces(otherKey);
    for (auto* name : {&lowerKey, &lowerOther})
        for (char& c : *name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    if (lowerKey != lowerOther)
        Check(CIniFile::FindValue(path, section, otherKey) == otherBefore, "another key is untouched");
    return 0;
}
