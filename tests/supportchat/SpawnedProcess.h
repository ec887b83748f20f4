#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmoor::test {

// A child program with standard output and error going to one file; killed if still running
// at the end.
class SpawnedProcess {
public:
    SpawnedProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit code (128 + signal for a killed child), or none when it has not ended within
    // `seconds`, a guard against a hang rather than a measure of speed.
    std::optional<int> Wait(int seconds);
    std::string Output() const;

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    std::filesystem::path m_output;
};

// Polls `condition` until it holds or `seconds` have passed (a hang guard).
bool WaitUntil(const std::function<bool()>& condition, int seconds);

}  // namespace velmoor::test
