#include "common/Environment.h"

#include <cstdlib>

#ifdef _WIN32
#include <stdlib.h>

#include "support/TextCoding.h"
#endif

namespace velmoor::test {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& text)
{
    const std::u16string utf16 = Utf8ToUtf16(text);
    return std::wstring(utf16.begin(), utf16.end());
}

}  // namespace

std::optional<std::string> GetEnvironmentValue(const std::string& name)
{
    const wchar_t* value = ::_wgetenv(Wide(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    const std::wstring wide(value);
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// The C runtime keeps its narrow and wide copies and the system's environment in step.
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value)
{
    // An empty value removes the name: Windows has no set-but-empty variables.
    ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

#else

std::optional<std::string> GetEnvironmentValue(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

#endif

}  // namespace velmoor::test
