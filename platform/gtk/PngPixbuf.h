#pragma once
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace velmoor {

// A pixbuf decoded from PNG bytes, with one reference for the caller; null for empty or
// undecodable bytes.
GdkPixbuf* PixbufFromPng(const std::vector<unsigned char>& png);

}  // namespace velmoor
