/*
 * Helpers for the installer's file work: making an install folder, copying a program file without
 * overwriting, writing bytes out as an executable, and starting a detached process whose parameter
 * text is split into words.
 */
#include "app/InstallFiles.h"

#include "support/FileUtils.h"
#include "system/ExecutableFiles.h"
#include "system/FileContents.h"
#include "system/FileEntries.h"
#include "system/PathSteps.h"
#include "system/ProgramProcesses.h"

#include <sstream>

namespace velmoor {

namespace {

// Install folders: the user's to write, everyone's to read.
constexpr unsigned kSharedFolder = 0755;

}  // namespace

bool MakeFolder(const std::string& path)
{
    if (path.empty())
        return false;
    // A path that already exists counts as made, whatever its kind.
    return PathExists(path) || CreateFolder(path, kSharedFolder) != FolderCreation::Failed;
}

bool CopyFileNoReplace(const std::string& from, const std::string& to)
{
    // An existing destination refuses the copy, so an earlier file stays as it was.
    if (from.empty() || to.empty() || PathExists(to))
        return false;
    return CopyExecutableWithoutReplacing(from, to);
}

bool WriteExecutable(const std::string& path, std::span<const unsigned char> bytes)
{
    if (path.empty() || bytes.empty())
        return false;
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The file is marked executable only when the write succeeded.
    return WriteFileAtomically(path, content) && MakeExecutable(path);
}

std::vector<std::string> SplitParameters(const std::string& text)
{
    std::istringstream words(text);
    std::vector<std::string> parts;
    std::string word;
    // Words split at any run of white space and empty words drop: "  -x  run " gives {"-x",
    // "run"}. Quotes are not grouped, so a quoted word with a space becomes two.
    while (words >> word)
        parts.push_back(word);
    return parts;
}

bool StartDetached(const std::string& file, const std::string& parameters, const std::string& folder)
{
    return StartDetachedProcess(file, SplitParameters(parameters), folder);
}

}  // namespace velmoor
