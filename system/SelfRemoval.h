#pragma once

namespace velmoor {

// The uninstaller's own file and the folder it lies in, removed after its process has ended:
// Windows does not remove the file of a running program, other systems remove it at once.

// Arranges that the running program's file, and then its folder and that folder's parent when
// they are empty, are removed once this process has ended. Nothing is arranged (true) where the
// system removed them already; false when the removal cannot be arranged.
bool RemoveOwnFileAfterExit();

// Whether this run is the helper RemoveOwnFileAfterExit started; it then waits for the process
// it was started by, does the removal and sets `exitCode`, and the caller ends with that code.
bool RunAsRemovalHelper(int& exitCode);

}  // namespace velmoor
