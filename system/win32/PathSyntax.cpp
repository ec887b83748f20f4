#include "system/PathSyntax.h"

namespace velmoor {

namespace {

// "C:" followed by a separator.
constexpr std::size_t kDriveRootLength = 3;
// "\\" in front of a network path's server name.
constexpr std::size_t kNetworkPrefixLength = 2;

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The end of the part of `path` that starts at `from`: the position after its separator, or the
// path's end.
std::size_t PastPart(std::string_view path, std::size_t from)
{
    for (std::size_t i = from; i < path.size(); ++i) {
        if (IsPathSeparator(path[i]))
            return i + 1;
    }
    return path.size();
}

}  // namespace

char PathSeparator()
{
    return '\\';
}

bool IsPathSeparator(char c)
{
    // Windows takes "/" wherever it takes "\".
    return c == '\\' || c == '/';
}

std::size_t PathRootLength(std::string_view path)
{
    if (path.size() >= kDriveRootLength && IsDriveLetter(path[0]) && path[1] == ':' && IsPathSeparator(path[2]))
        return kDriveRootLength;
    if (path.size() > kNetworkPrefixLength && IsPathSeparator(path[0]) && IsPathSeparator(path[1])
        && !IsPathSeparator(path[2]))
        return PastPart(path, PastPart(path, kNetworkPrefixLength));  // "\\server\share\"
    return 0;
}

std::string_view ExecutableSuffix()
{
    return ".exe";
}

}  // namespace velmoor
