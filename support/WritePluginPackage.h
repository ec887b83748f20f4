#pragma once
#include <string>

namespace velmoor {

// The customer-service plug-in's package: a zip archive the program carries as a resource and
// unpacks beside itself while the plug-in's main library is missing there.
constexpr int kPluginPackageResourceId = 159;
constexpr const char* kPluginPackageResourceType = "PLUGIN";
constexpr const char* kPluginPackageFileName = "main.zip";
// The plug-in's main library by base name (its file name is the system's, system/SharedLibrary.h):
// its presence in the program folder means "already unpacked".
constexpr const char* kPluginMainLibrary = "SupportChat";

// Writes the package resource to the file at `path`, replacing what is there (a symbolic link
// is replaced, not followed). False when the program carries no package or the file cannot be
// written; no partial file is left under `path`.
bool WritePluginPackage(const std::string& path);

}  // namespace velmoor
