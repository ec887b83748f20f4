// The Windows program's entry: the Win32 window backend, the wide command line as UTF-8.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "app/main/RunProgram.h"
#include "platform/win32/CWin32Platform.h"
#include "support/TextCoding.h"

namespace {

std::string Utf8(const wchar_t* text)
{
    return velmoor::Utf16ToUtf8({reinterpret_cast<const char16_t*>(text), std::wcslen(text)});
}

struct LocalMemoryRelease {
    void operator()(wchar_t** block) const { ::LocalFree(block); }
};

// The arguments split by the system's rules, the program first.
std::vector<std::string> ProcessArguments()
{
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalMemoryRelease> split(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> args;
    for (int i = 0; split && i < count; ++i)
        args.push_back(Utf8(split.get()[i]));
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    velmoor::ProgramStart start;
    start.args = ProcessArguments();
    start.commandLine = Utf8(commandLine != nullptr ? commandLine : L"");
    start.createPlatform = &velmoor::CWin32Platform::Create;
    return velmoor::RunProgram(start);
}
