/*
 * Linux path rules: the slash is the only separator, only a leading slash is a root, and programs
 * carry no suffix.
 */
#include "system/PathSyntax.h"

namespace velmoor {

char PathSeparator()
{
    return '/';
}

bool IsPathSeparator(char c)
{
    return c == '/';
}

std::size_t PathRootLength(std::string_view path)
{
    return path.starts_with('/') ? 1 : 0;
}

std::string_view ExecutableSuffix()
{
    return {};
}

}  // namespace velmoor
