#include "app/unists/CRunningProgram.h"

#include <chrono>
#include <thread>

namespace velmoor {

namespace {

// How often the processes are looked for again while they end.
constexpr std::chrono::milliseconds kPollInterval{50};

}  // namespace

std::vector<ProcessId> CRunningProgram::Processes() const
{
    return FindProcessesOfProgram(m_programPath);
}

bool CRunningProgram::EndAll(int graceMs) const
{
    std::vector<ProcessId> processes = Processes();
    if (processes.empty())
        return true;
    // The program saves its settings when asked to end, as at a log-out.
    for (const ProcessId process : processes)
        AskProcessToEnd(process);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!(processes = Processes()).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollInterval);
    for (const ProcessId process : processes)
        ForceProcessToEnd(process);
    return Processes().empty();
}

}  // namespace velmoor
