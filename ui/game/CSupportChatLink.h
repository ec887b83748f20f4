#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/WinTypes.h"
#include "system/SharedLibrary.h"
#include "ui/game/CCustomerServiceState.h"
#include "ui/game/VipUserInfo.h"

namespace velmoor {

// What WM_VIP_SERVICE says about the chat service, as the plug-in met it.
enum class ServiceState : WPARAM {
    Unreachable = 0,   // it stopped answering
    Answering = 1,     // it answers again
    Reregistered = 2,  // it had forgotten the player, who is registered anew: the chat page moved
};

// The program's side of the customer-service chat plug-in: loads the library "SupportChat"
// ("libSupportChat.so" on Linux) from the program folder once per process (never unloaded) and calls its exports, looked up by name at
// every use, so a plug-in replaced by a newer package is used as it stands. Every call that may
// reach the chat service runs on a worker (each can take the plug-in's 3 s); the record they
// pass is read-only while they run.
class CSupportChatLink {
public:
    // The library's name before the system adds its prefix and extension.
    static constexpr const char* kLibraryBaseName = "SupportChat";
    // The user's message when "setacc" or "ongetlok" cannot be found.
    static constexpr const char* kLookupFailed = "DLL函数寻找失败！";
    // The plug-in's account at the chat service, and the group of this game's players.
    static constexpr const char* kAccount = "20260001";
    static constexpr const char* kGroup = "DOZeroz";
    static constexpr const char* kSource = "cs";
    // "咨询-" (consultation) in GBK, the chat's title as the service shows it.
    static constexpr const char kTitle[] = "\xD7\xC9\xD1\xAF-";

    enum class Answer { Yes, No, Missing };

    struct InitResult {
        bool usable = false;           // "init" answered true
        bool callbackMissing = false;  // ... but "ongetlok" is not there
    };

    // The library to load instead of the program folder's (tests); before the first use.
    static void SetLibraryPath(const std::string& path);

    // Loads the plug-in if needed and registers the player; when the plug-in accepts, registers
    // the notification callback. Not usable when the library cannot be loaded or has no "init".
    // The state callback ("onstate", when the plug-in has it) is registered first.
    static InitResult Init(const VipUserInfo& info);
    // Whether the loaded plug-in has the account step; asks no service.
    static bool HasAccountStep();
    // The account step ("setacc"): whether a link may be asked for.
    static Answer SetAccount(const VipUserInfo& info);
    // The link step: the link "setlnk" gives (none counts as empty), or nothing without "setlnk".
    static std::optional<std::string> FetchLink(const VipUserInfo& info);
    // The link step for a notification: stores the link as the service link, marks it fetched
    // and posts WM_VIP_SHOW (wParam 0) to `window`. False, doing nothing, without "setlnk".
    static bool FetchLinkForNotification(const VipUserInfo& info, CCustomerServiceState& state, HWND window);

    // Where the plug-in's notifications go: the game window's state and handle. The callbacks
    // come on a thread of the plug-in or of a caller: a notification stores the link there and
    // posts WM_VIP_NOTIFY; a change of the service's state is kept there and posted as
    // WM_VIP_SERVICE.
    static void SetNotifyTarget(std::shared_ptr<CCustomerServiceState> state, HWND window);
    // Stops notifications reaching `state` (the window closes); another window's stay.
    static void ClearNotifyTarget(const CCustomerServiceState* state);

private:
    static const ISharedLibrary* Library();
    static LibraryFunction Lookup(const char* name);
    static void Notified(const char* link);
    static void ServiceStateChanged(int state);
};

}  // namespace velmoor
