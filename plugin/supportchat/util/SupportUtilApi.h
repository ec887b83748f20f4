#pragma once

// What the support library offers the plug-in's main library; everything else in it stays
// hidden, so its copies of the program's helpers never meet the program's own.
#if defined(_WIN32) && defined(SUPPORTUTIL_BUILDING)
#define SUPPORTUTIL_API __declspec(dllexport)
#elif defined(_WIN32)
#define SUPPORTUTIL_API __declspec(dllimport)
#else
#define SUPPORTUTIL_API __attribute__((visibility("default")))
#endif
