#pragma once

namespace velmoor {

// Writes "5" to standard output and ends the process when a fault escapes everything else.
void InstallFatalSignalHandlers();

}  // namespace velmoor
