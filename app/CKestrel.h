#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/CWinApp.h"
#include "system/ISingleInstance.h"

namespace velmoor {

// The application object: fault handlers, the command word, the installation check, one program
// per user and program folder, and the launcher as the main window.
class CKestrel : public CWinApp {
public:
    CKestrel();

    BOOL InitInstance() override;
    int ExitInstance() override;
    bool InstallSelf();
    // A later start handed `commandWord` over to this running program: any start but a hidden
    // one brings the program forward. UI thread.
    static void OnLaterStart(const std::string& commandWord);

    const std::string& CommandWord() const { return m_commandWord; }
    // Tests replace the start delay's sleep and the process exit of an installer run.
    std::function<void(std::uint32_t ms)> Sleep;
    std::function<void(int code)> Exit;
    // The lock and channel that keep one program running; tests give a stand-in.
    std::function<std::unique_ptr<ISingleInstance>()> MakeSingleInstance;
    // False when no display could be opened: an installation still runs, a launcher does not.
    bool HasDisplay = true;

private:
    // True when another copy of the program runs and has taken this start's request.
    bool HandedToRunningCopy();

    std::string m_commandWord;
    std::unique_ptr<ISingleInstance> m_singleInstance;
};

}  // namespace velmoor
