#include "app/CKestrel.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/AppMessages.h"
#include "app/CSelfInstaller.h"
#include "app/CommandLine.h"
#include "platform/CPlatform.h"
#include "support/FileUtils.h"
#include "system/FatalSignals.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/LauncherTray.h"

namespace velmoor {

namespace {

constexpr const char* kHiddenStartWord = "-hh";

}  // namespace

CKestrel::CKestrel()
    : Sleep([](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      Exit([](int code) { std::exit(code); }),
      MakeSingleInstance([] { return CreateSingleInstance(GetProgramFolder()); })
{
}

bool CKestrel::InstallSelf()
{
    CSelfInstaller installer;
    return installer.Run(m_commandWord);
}

BOOL CKestrel::InitInstance()
{
    InstallFatalSignalHandlers();
    const StartRequest request = ParseCommandLine(m_lpCmdLine, m_argv);
    m_commandWord = request.commandWord;
    if (request.delayMs > 0)
        Sleep(request.delayMs);
    if (m_commandWord != "ns" && !InstallSelf()) {
        Exit(0);
        return FALSE;
    }
    if (!HasDisplay) {
        std::fputs("velmoor: cannot open the display\n", stderr);
        Exit(1);
        return FALSE;
    }
    if (HandedToRunningCopy()) {
        Exit(0);
        return FALSE;
    }
    const bool hidden = m_commandWord == kHiddenStartWord;
    auto* launcher = new CMainWnd(hidden ? CMainWnd::kStartHidden : CMainWnd::kStartNormal);  // deletes itself
    m_pMainWnd = launcher;
    if (!launcher->IsWindow())
        return TRUE;
    // Termination and the end of the session close the launcher as the tray's exit does, so the
    // settings are saved and the boss key released.
    Platform().SetSessionEndHandler([] {
        if (g_pMainWnd != nullptr && g_pMainWnd->IsWindow()) {
            g_pMainWnd->ExitRequested = 1;
            g_pMainWnd->SendMsg(WM_CLOSE);
        }
    });
    launcher->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    launcher->UpdateWindow();
    return TRUE;
}

int CKestrel::ExitInstance()
{
    Platform().SetSessionEndHandler({});
    // No request may reach the platform once it shuts down; later starts now find the lock free.
    m_singleInstance.reset();
    return 0;
}

bool CKestrel::HandedToRunningCopy()
{
    m_singleInstance = MakeSingleInstance();
    if (!m_singleInstance)
        return false;
    // Requests arrive on the service's own thread; the windows are reached from the UI thread.
    const auto claim = m_singleInstance->ClaimOrHandOver(m_commandWord, [](const std::string& word) {
        Platform().PostTask([word] { OnLaterStart(word); });
    });
    if (claim == ISingleInstance::Claim::Unavailable)
        std::fputs("velmoor: cannot tell whether the program already runs; starting anyway\n", stderr);
    return claim == ISingleInstance::Claim::HandedOver;
}

void CKestrel::OnLaterStart(const std::string& commandWord)
{
    // A hidden start (the log-in's autostart) asks for nothing to be shown.
    if (commandWord == kHiddenStartWord || g_pMainWnd == nullptr || !g_pMainWnd->IsWindow())
        return;
    // As the tray's activation: the game window when one is open, else the launcher, restored
    // and raised.
    g_pMainWnd->SendMsg(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
}

}  // namespace velmoor
