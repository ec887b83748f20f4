#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoor {

// The lines UTF-8 text takes: broken at its line feeds and, when `wrapWidth` is above zero, where
// a line would grow wider than `wrapWidth` (measured by `advance`): after spaces and around
// Chinese characters first, inside a word too long for a line otherwise. A wrapped line keeps
// no trailing spaces. The text must be well-formed UTF-8.
std::vector<std::string> TextLines(std::string_view text, int wrapWidth,
                                   const std::function<double(std::string_view)>& advance);

}  // namespace velmoor
