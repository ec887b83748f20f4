#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/CIniFile.h"
#include "common/ScopedEnv.h"
#include "common/ScratchFolder.h"
#include "tests/fake/CFakePlatform.h"
#include "ui/launcher/CMainWnd.h"

namespace velmoor::test {

// A launcher on the fake backend, with its settings file in a fresh folder of its own.
// Reports go to a closed loopback port, so nothing leaves the machine and nothing waits.
class LauncherFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform = &CFakePlatform::InstallNew();
        scratch = std::make_unique<ScratchFolder>("velmoor-launcher");
        folder = scratch->Path();
        ASSERT_FALSE(folder.empty());
        portal = std::make_unique<ScopedEnv>("VELMOOR_PORTAL", "http://127.0.0.1:9");
        dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (folder / "data").string());
    }

    void TearDown() override
    {
        if (launcher != nullptr && g_pMainWnd == launcher && launcher->IsWindow())
            delete launcher;  // still open: the test ends it
        launcher = nullptr;
        // Workers the test set going (a game window's heartbeat) end before the process does, as
        // the program's own exit waits for them.
        EXPECT_TRUE(platform->ShutDown(kWorkerExitWait)) << "a worker outlives the test";
        dataHome.reset();
        portal.reset();
        scratch.reset();
    }

    std::string ModuleFolder() const { return folder.string() + "/"; }
    std::string SettingsPath() const { return ModuleFolder() + "static.ini"; }

    void WriteSettings(const std::string& text)
    {
        std::ofstream(SettingsPath()) << text;
    }

    std::string Setting(const std::string& key) const
    {
        return CIniFile::GetString(SettingsPath(), "tavu", key, "<absent>", 260);
    }

    // The launcher as after its start: the rest of the start, which waits for the access page,
    // has run as when the page loads (OpenLoading leaves it waiting).
    CMainWnd& Open(int startMode = CMainWnd::kStartNormal)
    {
        OpenLoading(startMode);
        launcher->CompleteStartLater();
        platform->PumpMessages();
        return *launcher;
    }

    CMainWnd& OpenLoading(int startMode = CMainWnd::kStartNormal)
    {
        launcher = new CMainWnd(startMode, ModuleFolder());  // deletes itself when closed
        if (startMode != CMainWnd::kStartHidden)
            launcher->ShowWindow(SW_SHOW);
        platform->PumpMessages();  // the message loop's first round: the access dialog
        return *launcher;
    }

    // True once the launcher's window is gone (it deleted itself).
    bool Closed() const { return g_pMainWnd != launcher || launcher == nullptr; }

    CFakeWindow& Native() { return *CFakePlatform::NativeOf(*launcher); }

    CFakePlatform* platform = nullptr;
    CMainWnd* launcher = nullptr;
    std::filesystem::path folder;

private:
    std::unique_ptr<ScratchFolder> scratch;
    std::unique_ptr<ScopedEnv> portal;
    std::unique_ptr<ScopedEnv> dataHome;
};

}  // namespace velmoor::test
