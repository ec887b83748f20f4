// The command line and the installer's file name: any text splits without fault, and the parts
// put back together give what was split.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "app/CommandLine.h"
#include "app/SplitInstallerName.h"

using namespace velmoor::fuzz;

namespace {

bool IsSpaceByte(char c)
{
    // Space plus tab, line feed, vertical tab, form feed and carriage return (bytes 9 to 13), the
    // bytes the trim check counts as white space.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void CheckCommandLine(FuzzInput& input)
{
    // The first field is the raw command line; each later field becomes one argv entry after the
    // program name.
    const std::string cmdLine = input.Field();
    std::vector<std::string> argv{"velmoor"};
    while (!input.AtEnd())
        argv.push_back(input.Field());

    const velmoor::StartRequest request = velmoor::ParseCommandLine(cmdLine, argv);
    // With exactly two arguments after the program name, the first is the word, and only that is
    // checked.
    if (argv.size() == 3) {
        Check(request.commandWord == argv[1], "the first of two arguments is the word");
        return;
    }
    // In every other form no delay is set, and the word must be a trimmed piece of the raw command
    // line.
    Check(request.delayMs == 0, "no delay without the two-argument form");
    const std::string& word = request.commandWord;
    Check(word.empty() || (!IsSpaceByte(word.front()) && !IsSpaceByte(word.back())), "the word is trimmed");
    Check(cmdLine.find(word) != std::string::npos, "the word comes from the command line");
}

void CheckInstallerName(const std::string& fileName)
{
    // Both outputs start non-empty, so a split that leaves an old value in place fails the checks.
    std::string uid = "stale";
    std::string suid = "stale";
    velmoor::SplitInstallerName(fileName, uid, suid);

    // Only the last dot ends the stem: "a_b.c.exe" gives stem "a_b.c", so uid "a" and suid "b.c".
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    Check(uid.find('_') == std::string::npos, "the user id holds no underscore");
    if (stem.find('_') == std::string::npos)
        Check(uid == stem && suid.empty(), "a stem without underscore is the user id");
    else
        Check(uid + "_" + suid == stem, "user id and sub-user id make the stem");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string fileName = input.Field();
    CheckInstallerName(fileName);
    CheckCommandLine(input);
    return 0;
}
