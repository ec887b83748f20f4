/*
 * Loads the support-chat shared library on first use and calls its exports by name, then passes
 * the plug-in's callbacks on to the one game window registered to receive them. Library() picks
 * the path under a lock, keeps one handle per path in a map that is never emptied, and stores the
 * chosen handle in an atomic pointer, so Lookup on worker threads reads it without the lock. Init
 * has to run first, because until a library is loaded every lookup finds nothing. Notified and
 * ServiceStateChanged run on the plug-in's threads; they read the notify target under its own
 * mutex and post messages to the window.
 */
#include "ui/game/CSupportChatLink.h"

#include <atomic>
#include <map>
#include <mutex>

#include "plugin/supportchat/SupportChat.h"
#include "app/AppMessages.h"
#include "support/TextCoding.h"
#include "platform/CPlatform.h"
#include "support/FileUtils.h"
#include "support/PortalAddress.h"

namespace velmoor {

namespace {

// The loaded library. Loading happens on the user-interface thread; lookups also on workers.
struct LoadedLibrary {
    std::mutex lock;
    std::string path;                    // empty: the program folder's
    // By path; a library is never unloaded, since the plug-in's threads may still run in it.
    std::map<std::string, std::unique_ptr<ISharedLibrary>> loaded;
    // Written only under lock, in SetLibraryPath and Library; Lookup reads it without the lock and
    // gets null before any load.
    std::atomic<const ISharedLibrary*> current{nullptr};
};

LoadedLibrary& Loaded()
{
    // A function-local static, built once on first use even when threads race to reach it.
    static LoadedLibrary library;
    return library;
}

// Where notifications go. Guarded, since the plug-in calls back on its own thread while the
// user-interface thread opens and closes game windows.
struct NotifyTarget {
    std::mutex lock;
    std::shared_ptr<CCustomerServiceState> state;
    // kNoWindow while no game window is registered.
    HWND window = kNoWindow;
};

NotifyTarget& Target()
{
    static NotifyTarget target;
    return target;
}

// The pointer is valid only while the field's string is alive and unchanged.
const char* Text(const std::string& field) { return field.c_str(); }

// These checks keep ServiceState equal to the plug-in's constants, so the int that
// ServiceStateChanged gets can be posted as a WPARAM and read back as a ServiceState.
static_assert(static_cast<int>(ServiceState::Unreachable) == SUPPORTCHAT_UNREACHABLE);
static_assert(static_cast<int>(ServiceState::Answering) == SUPPORTCHAT_ANSWERING);
static_assert(static_cast<int>(ServiceState::Reregistered) == SUPPORTCHAT_REREGISTERED);

}  // namespace

void CSupportChatLink::SetLibraryPath(const std::string& path)
{
    LoadedLibrary& library = Loaded();
    std::lock_guard<std::mutex> lock(library.lock);
    library.path = path;
    const auto it = library.loaded.find(path);
    // A path that has not been loaded yet clears current, so every lookup answers null until
    // Library loads that path.
    library.current = it == library.loaded.end() ? nullptr : it->second.get();
}

const ISharedLibrary* CSupportChatLink::Library()
{
    LoadedLibrary& library = Loaded();
    std::lock_guard<std::mutex> lock(library.lock);
    const std::string path =
        library.path.empty() ? GetProgramFolder() + SharedLibraryFileName(kLibraryBaseName) : library.path;
    // operator[] adds an empty slot for a new path; an empty slot is what triggers the load below,
    // including a retry after a failure.
    std::unique_ptr<ISharedLibrary>& handle = library.loaded[path];
    // A failed load is tried again at the next record (the package may arrive later).
    if (handle == nullptr)
        handle = OpenSharedLibrary(path, LibraryUnload::Never);
    // Set even when the load failed, so lookups stop using a library loaded from another path.
    library.current = handle.get();
    return handle.get();
}

LibraryFunction CSupportChatLink::Lookup(const char* name)
{
    const ISharedLibrary* library = Loaded().current;
    return library != nullptr ? library->FindFunction(name) : nullptr;
}

CSupportChatLink::InitResult CSupportChatLink::Init(const VipUserInfo& info)
{
    InitResult result;
    if (Library() == nullptr)
        return result;
    const auto init = reinterpret_cast<SupportChatInitFn>(Lookup("init"));
    if (init == nullptr)
        return result;
    if (const auto onState = reinterpret_cast<SupportChatOnStateFn>(Lookup("onstate")))
        onState(&CSupportChatLink::ServiceStateChanged);
    const auto& f = info.fields;
    const std::string host = PortalOrigin(PortalSite::Service);
    // The plug-in's field order: 1, 4, 2, 5, 3, 6.
    result.usable = (init(host.c_str(), kAccount, kGroup, Text(f[1]), Text(f[4]), Text(f[2]), Text(f[5]),
                          Text(f[3]), Text(f[6]), kSource) &
                     0xFF) != 0;
    // Only the low byte of init's answer counts, so 0x100 reads as false.
    if (!result.usable)
        return result;
    // The export is looked up under the name "ongetlok".
    const auto onGetLink = reinterpret_cast<SupportChatOnGetLinkFn>(Lookup("ongetlok"));
    if (onGetLink == nullptr)
        result.callbackMissing = true;
    else
        onGetLink(&CSupportChatLink::Notified);
    return result;
}

bool CSupportChatLink::HasAccountStep()
{
    return Lookup("setacc") != nullptr;
}

CSupportChatLink::Answer CSupportChatLink::SetAccount(const VipUserInfo& info)
{
    const auto setAccount = reinterpret_cast<SupportChatSetAccountFn>(Lookup("setacc"));
    if (setAccount == nullptr)
        return Answer::Missing;
    // The same low-byte rule as init.
    return (setAccount(kAccount, kGroup, kTitle, Text(info.fields[1])) & 0xFF) != 0 ? Answer::Yes : Answer::No;
}

std::optional<std::string> CSupportChatLink::FetchLink(const VipUserInfo& info)
{
    const auto setLink = reinterpret_cast<SupportChatSetLinkFn>(Lookup("setlnk"));
    if (setLink == nullptr)
        return std::nullopt;
    const char* link = setLink(kAccount, kGroup, Text(info.fields[0]), kTitle, Text(info.fields[1]));
    // The text belongs to the plug-in: copied at once.
    return link != nullptr ? RepairUtf8(link) : std::string();
}

bool CSupportChatLink::FetchLinkForNotification(const VipUserInfo& info, CCustomerServiceState& state, HWND window)
{
    // Without "setlnk" nothing is stored or posted; an empty link is still stored and announced.
    const std::optional<std::string> link = FetchLink(info);
    if (!link)
        return false;
    state.SetServiceLink(*link);
    state.linkFetched = true;
    // Posted after storing, so the window finds the link already there when it handles
    // WM_VIP_SHOW.
    Platform().Post({window, WM_VIP_SHOW, 0, 0});
    return true;
}

void CSupportChatLink::SetNotifyTarget(std::shared_ptr<CCustomerServiceState> state, HWND window)
{
    NotifyTarget& target = Target();
    std::lock_guard<std::mutex> lock(target.lock);
    // There is one target at a time; registering a new window replaces the one before.
    target.state = std::move(state);
    target.window = window;
}

void CSupportChatLink::ClearNotifyTarget(const CCustomerServiceState* state)
{
    NotifyTarget& target = Target();
    std::lock_guard<std::mutex> lock(target.lock);
    // Only the state now registered can clear the target, so a window closing after a newer one
    // took over leaves the newer one in place.
    if (target.state.get() != state)
        return;
    target.state.reset();
    target.window = kNoWindow;
}

void CSupportChatLink::Notified(const char* link)
{
    NotifyTarget& target = Target();
    // Held while posting, so a closing window cannot be told after it cleared the target.
    std::lock_guard<std::mutex> lock(target.lock);
    if (!target.state)
        return;
    // A null link is stored as empty text.
    target.state->SetServiceLink(link != nullptr ? RepairUtf8(link) : std::string());
    Platform().Post({target.window, WM_VIP_NOTIFY, 0, 0});
}

void CSupportChatLink::ServiceStateChanged(int state)
{
    // This range check holds because the three states are consecutive, as the static_asserts tie
    // them to ServiceState's 0, 1 and 2.
    if (state < SUPPORTCHAT_UNREACHABLE || state > SUPPORTCHAT_REREGISTERED)
        return;  // a state this program does not know
    NotifyTarget& target = Target();
    std::lock_guard<std::mutex> lock(target.lock);
    if (!target.state)
        return;
    if (state == SUPPORTCHAT_UNREACHABLE)
        ++target.state->unreachableReports;
    Platform().Post({target.window, WM_VIP_SERVICE, static_cast<WPARAM>(state), 0});
}

}  // namespace velmoor
