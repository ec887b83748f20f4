/*
 * Cleans archive entry names and checks extraction target names. SanitisePackageName strips one
 * leading piece per DropOneLeadingPart call until nothing more matches. PackageRelativePath
 * refuses any name that could climb out, then rebuilds the rest with "/" between parts. Both use
 * DriveLength, so they see a drive prefix the same way.
 */
#include "support/PackagePath.h"

#include <string_view>

#include "support/TextCoding.h"

namespace velmoor {

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The byte length of a leading drive designation (any one character, then ":"), or 0.
std::size_t DriveLength(const std::string& name)
{
    if (name.empty())
        return 0;
    // The first character is read as one UTF-8 unit, so a multi-byte first character still counts
    // as a drive letter. For "C:x" the unit is 1 byte long and name[1] is ':', which gives 2.
    const std::size_t charLength = DecodeUtf8At(name, 0).length;
    return (charLength < name.size() && name[charLength] == ':') ? charLength + 1 : 0;
}

bool DropOneLeadingPart(std::string& name)
{
    if (const std::size_t drive = DriveLength(name); drive > 0) {
        name.erase(0, drive);
        return true;
    }
    if (!name.empty() && IsSeparator(name[0])) {
        name.erase(0, 1);
        return true;
    }
    // A climb pattern found anywhere cuts the name through its end, so "a/../b" becomes "b".
    for (std::string_view climb : {"\\..\\", "\\../", "/../", "/..\\"}) {
        if (const auto at = name.find(climb); at != std::string::npos) {
            name.erase(0, at + climb.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::string SanitisePackageName(std::string name)
{
    while (DropOneLeadingPart(name)) {
    }
    return name;
}

std::optional<std::string> PackageRelativePath(const std::string& targetName)
{
    if (targetName.empty() || IsSeparator(targetName[0]) || DriveLength(targetName) > 0)
        return std::nullopt;
    std::string path;
    std::size_t start = 0;
    // Running up to and including size visits the last part even when it is empty. The step start
    // = end + 1 skips the separator, so "a//./b/" yields "a/b".
    while (start <= targetName.size()) {
        std::size_t end = start;
        while (end < targetName.size() && !IsSeparator(targetName[end]))
            ++end;
        const std::string_view part(targetName.data() + start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!path.empty())
                path += '/';
            path += part;
        }
        start = end + 1;
    }
    if (path.empty())
        return std::nullopt;
    return path;
}

}  // namespace velmoor
