#pragma once

// What the support library offers the plug-in's main library; everything else in it stays
// hidden, so its copies of the program's helpers never meet the program's own.
#define SUPPORTUTIL_API __attribute__((visibility("default")))
