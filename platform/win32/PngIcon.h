#pragma once
#include <span>

#include "platform/win32/Win32Handles.h"

namespace velmoor {

// An icon of the PNG picture's size with its alpha; null when the bytes are not a PNG.
IconHolder IconFromPng(std::span<const unsigned char> png);

}  // namespace velmoor
