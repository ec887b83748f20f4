/*
 * Runs the launcher: a self-deleting, layered skin window that composes its background and
 * hover-lit buttons into one cairo surface and opens portal links. It hosts the access page over
 * WebArea and creates, shows and closes the game window on the page's messages. It holds the boss
 * hot key and the tray icon, and keeps its settings in static.ini under one section. Start work is
 * staged: the skin and settings come at creation, then the page from the message loop, then the
 * plug-in and tray in CompleteStart.
 */
#include "ui/launcher/CMainWnd.h"

#include <cstdio>
#include <ctime>
#include <thread>

#include "app/CAutoStartEntry.h"
#include "app/AppMessages.h"
#include "app/CIniFile.h"
#include "app/RecordRegistration.h"
#include "app/SplitInstallerName.h"
#include "net/UsageReport.h"
#include "platform/MessageBox.h"
#include "platform/StartupTrace.h"
#include "support/BrowserCache.h"
#include "support/DecimalText.h"
#include "support/FileUtils.h"
#include "support/NetworkState.h"
#include "support/PathText.h"
#include "support/PortalAddress.h"
#include "support/ProcessUtils.h"
#include "support/SkinDraw.h"
#include "system/FileContents.h"
#include "system/LocalTime.h"
#include "system/ProgramResources.h"
#include "ui/game/CVavedGame.h"
#include "ui/launcher/CBosskey.h"
#include "ui/launcher/CMessage.h"
#include "ui/launcher/CWebDlg.h"
#include "ui/launcher/LauncherIds.h"
#include "ui/launcher/LauncherTray.h"

namespace velmoor {

// Set in OnCreate, and cleared by the destructor only while it still points at this launcher. The
// boss-key dialog reads it and treats null as no launcher.
CMainWnd* g_pMainWnd = nullptr;

namespace {

constexpr const char* kSection = "tavu";
constexpr int kIniBufferChars = 260;

// Button rectangles of the skin, in hit-testing order.
constexpr RECT kButtonRects[CMainWnd::ButtonCount] = {
    {983, 102, 1023, 142},  // close
    {952, 108, 985, 143},   // minimise
    {361, 147, 493, 185},   // official site
    {524, 147, 656, 185},   // payment
    {850, 147, 982, 185},   // customer service
    {687, 147, 819, 185},   // forum
    {-1, -1, -2, -2},       // spare: never matches
};

// 0 marks a button without an image (the spare); LoadSkin and LauncherSkinImageIds skip it.
constexpr int kButtonImageIds[CMainWnd::ButtonCount] = {
    IDB_LAUNCHER_CLOSE, IDB_LAUNCHER_MINIMISE, IDB_LAUNCHER_OFFICIAL, IDB_LAUNCHER_PAYMENT,
    IDB_LAUNCHER_SERVICE, IDB_LAUNCHER_FORUM, 0,
};

// Drawing order of the buttons over the background.
constexpr CMainWnd::Button kDrawOrder[] = {
    CMainWnd::Minimise, CMainWnd::Close, CMainWnd::Official, CMainWnd::Payment, CMainWnd::Service, CMainWnd::Forum,
};

}  // namespace

// The background first, then each button image in button order: seven ids.
std::vector<int> LauncherSkinImageIds()
{
    std::vector<int> ids{IDB_LAUNCHER_BACKGROUND};
    for (int id : kButtonImageIds) {
        if (id != 0)
            ids.push_back(id);
    }
    return ids;
}

// The high word holds the HOTKEYF_ flags, as ChangeBossKey stores them (flags × 65536 + code).
// Each flag is mapped to its MOD_ counterpart for hot-key registration.
UINT HotKeyModifiers(DWORD hotKey)
{
    const DWORD flags = hotKey >> 16;
    UINT modifiers = 0;
    if (flags & HOTKEYF_SHIFT)
        modifiers |= MOD_SHIFT;
    if (flags & HOTKEYF_CONTROL)
        modifiers |= MOD_CONTROL;
    if (flags & HOTKEYF_ALT)
        modifiers |= MOD_ALT;
    return modifiers;
}

// Empty for Close, Minimise and the spare; OnButtonClicked asks only for the four link buttons.
std::string LauncherLinkAddress(CMainWnd::Button button)
{
    switch (button) {
    case CMainWnd::Official: return PortalOrigin(PortalSite::Official);
    case CMainWnd::Payment: return PortalAddress(PortalSite::Pay, "/?g=tavu");
    case CMainWnd::Service: return PortalAddress(PortalSite::Service, "/kefu/");
    case CMainWnd::Forum: return PortalAddress(PortalSite::Forum, "/forum.php?mod=forumdisplay&fid=185");
    default: return {};
    }
}

// AccessDialogCreated 0 (a hidden start) defers the page to the first show in OnShowWindow. 1 has
// OnCreate post its creation instead. The zero rectangle is replaced by the skin's size in
// OnCreate.
CMainWnd::CMainWnd(int startMode, std::string moduleFolder) : m_programFolder(std::move(moduleFolder))
{
    AccessDialogCreated = startMode == kStartHidden ? 0 : 1;
    CreateEx(0, "GameWeb", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
             {0, 0, 0, 0}, kNoWindow, 0);
}

// m_destroying is set first, so the PostNcDestroy that DestroyWindow triggers here does not delete
// the object a second time. The page and game window go before the launcher's own window.
CMainWnd::~CMainWnd()
{
    m_destroying = true;
    AccessDialog.reset();
    GameWindow.reset();
    if (IsWindow())
        DestroyWindow();
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (g_pMainWnd == this)
        g_pMainWnd = nullptr;
}

void CMainWnd::PostNcDestroy()
{
    // The launcher owns itself: its window's end is its end (unless it is being deleted already).
    if (!m_destroying)
        delete this;
}

// The skin is loaded before MoveWindow because the window's size is the background's size.
// ModuleFolder must end with its separator, since "static.ini" is appended to it as it stands.
int CMainWnd::OnCreate()
{
    TraceStartup("launcher-create");
    ModuleFolder = m_programFolder;
    SetIconPng(FindProgramResource(IDI_MAIN, "ICON"));
    LoadSkin();
    TraceStartup("skin-decoded");
    for (int b = 0; b < ButtonCount; ++b)
        ButtonRects[b] = kButtonRects[b];
    // The page's rectangle in skin coordinates (546 × 384); PlaceAccessDialog offsets it by the
    // window's screen position.
    WebArea = {471, 227, 1017, 611};
    const RECT screen = Platform().PrimaryMonitor().rect;
    MoveWindow(screen.left + (RectWidth(screen) - SkinWidth) / 2, screen.top + (RectHeight(screen) - SkinHeight) / 2,
               SkinWidth, SkinHeight, FALSE);
    g_pMainWnd = this;
    SetWindowTitle(kLauncherTitle);
    RedrawSkin();
    TraceStartup("skin-composed");
    // Without the program's folder there is no settings file to use; every access is skipped.
    SettingsPath = ModuleFolder.empty() ? std::string() : ModuleFolder + "static.ini";
    LoadSettings();  // now, as anything that closes the launcher saves them
    TraceStartup("settings");
    // The key grab costs next to nothing, and the boss key must work from the first frame on.
    RegisterBossKey();
    TraceStartup("boss-key");
    if (AccessDialogCreated)
        CreateAccessDialogSoon();
    CompleteStartSoon();
    // Both timers are one-shot: their handlers kill them first.
    SetTimer(IDT_START_REPORT, kStartReportDelayMs);
    SetTimer(IDT_DATE_STAMP, kDateStampDelayMs);
    return 0;
}

void CMainWnd::LoadSkin()
{
    LoadPngImage(IDB_LAUNCHER_BACKGROUND, m_background);
    for (int b = 0; b < ButtonCount; ++b) {
        if (kButtonImageIds[b] != 0)
            LoadPngImage(kButtonImageIds[b], m_buttonImages[b]);
    }
    SkinWidth = m_background.Width();
    SkinHeight = m_background.Height();
}

void CMainWnd::ReleaseSkin()
{
    m_background.Reset();
    for (CSkinImage& image : m_buttonImages)
        image.Reset();
}

// Returns while no background has been decoded (size 0). The surface is made once at the skin's
// size and reused. It is cleared, the background is copied with SOURCE so its transparency reaches
// the layered window, and the buttons are blended over it with OVER.
void CMainWnd::RedrawSkin()
{
    if (SkinWidth <= 0 || SkinHeight <= 0)
        return;
    // One surface serves every redraw: composing into it is the whole cost of a hover change.
    if (m_surface == nullptr)
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SkinWidth, SkinHeight);
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    DrawImage(cr, m_background, {0, 0, SkinWidth, SkinHeight});
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (Button b : kDrawOrder)
        DrawStackedFrame(cr, m_buttonImages[b], ButtonRects[b], HoverFlags[b]);
    cairo_destroy(cr);
    cairo_surface_flush(m_surface);
    if ((GetExStyle() & WS_EX_LAYERED) == 0)
        ModifyStyleEx(0, WS_EX_LAYERED);
    UpdateLayeredWindow(m_surface);
    ++m_redraws;
}

// Exactly one flag is set, so at most one button is lit.
void CMainWnd::SetHoverOnly(Button button)
{
    for (int b = 0; b < ButtonCount; ++b)
        HoverFlags[b] = b == button ? 1 : 0;
}

void CMainWnd::ClearHover()
{
    HoverFlags.fill(0);
}

// The first rectangle holding the point wins. The skin is recomposed only when that button was not
// lit yet, so moving inside a button costs nothing.
void CMainWnd::OnMouseMove(UINT, POINT point)
{
    for (int b = 0; b < ButtonCount; ++b) {
        if (!PtInRect(ButtonRects[b], point))
            continue;
        if (HoverFlags[b] == 0) {
            SetHoverOnly(static_cast<Button>(b));
            RedrawSkin();
        }
        ShowCursor(b == Close || b == Minimise ? Cursor::Hand : Cursor::Arrow);
        return;
    }
    // Outside the buttons every move recomposes the skin, whether or not a flag was set.
    ClearHover();
    RedrawSkin();
    ShowCursor(Cursor::Arrow);
}

void CMainWnd::ShowCursor(Cursor cursor)
{
    // The round buttons show the hand; everywhere else the window's arrow.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    SetCursor(cursor);
}

// A press on any button rectangle, the spare included, starts no drag, so the release can still
// click.
void CMainWnd::OnLButtonDown(UINT, POINT point)
{
    for (const RECT& r : ButtonRects) {
        if (PtInRect(r, point))
            return;
    }
    ReleaseCapture();
    SendMsg(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

// A release clicks only a button lit by an earlier move, which means the press happened over it
// too. The flag is cleared and the skin redrawn before the action, because the action can delete
// the launcher. The spare is outside Close..Forum.
void CMainWnd::OnLButtonUp(UINT, POINT point)
{
    for (int b = Close; b <= Forum; ++b) {
        if (!PtInRect(ButtonRects[b], point))
            continue;
        if (HoverFlags[b] == 1) {
            HoverFlags[b] = 0;
            RedrawSkin();
            OnButtonClicked(static_cast<Button>(b));  // may end the launcher
        }
        return;
    }
}

void CMainWnd::OnButtonClicked(Button button)
{
    switch (button) {
    case Close: ConfirmExit(this); break;
    case Minimise: SendMsg(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case Official:
    case Payment:
    case Service:
    case Forum: Platform().OpenUrl(LauncherLinkAddress(button)); break;
    default: break;
    }
}

// With CloseType 1 a close only hides the window, unless the tray's Exit set ExitRequested. A full
// close releases the skin, shuts the page, removes the tray icon and saves settings, which also
// unregisters the boss key. Then DestroyWindow deletes the object, so nothing may follow it.
void CMainWnd::OnClose()
{
    if (CloseType == 1 && ExitRequested == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    ReleaseSkin();
    if (AccessDialog) {
        AccessDialog->ShutDown();
        AccessDialog.reset();
    }
    DeleteTrayIcon();
    SaveSettings();
    ShowWindow(SW_HIDE);
    DestroyWindow();  // deletes this
}

// Keeps the page over WebArea as the launcher is dragged.
void CMainWnd::OnMove(int, int)
{
    if (AccessDialog && AccessDialog->IsWindow())
        PlaceAccessDialog();
}

// On failure AccessDialog stays null, which every user checks. The page starts hidden;
// OnShowWindow shows it once PageLoadPending is 0.
void CMainWnd::CreateAccessDialog()
{
    TraceStartup("access-dialog");
    AccessDialog = std::make_unique<CWebDlg>(this);
    if (!AccessDialog->Create(GetSafeHwnd())) {
        AccessDialog.reset();
        return;
    }
    AccessDialog->SetFocus();
    if (AccessDialogCreated == 0)
        PlaceAccessDialog();
    AccessDialog->ShowWindow(SW_HIDE);
}

// The task finds the launcher by its handle, so a launcher destroyed before the task runs is
// skipped. A page already made by OnShowWindow is not made twice.
void CMainWnd::CreateAccessDialogSoon()
{
    // The web engine takes a good part of the start; the skin is mapped first and the page,
    // which stays hidden until it has loaded anyway, follows from the message loop.
    const HWND self = GetSafeHwnd();
    Platform().PostTask([self] {
        auto* launcher = dynamic_cast<CMainWnd*>(CWnd::FromHandle(self));
        if (launcher == nullptr || launcher->AccessDialog)
            return;
        launcher->CreateAccessDialog();
        launcher->PlaceAccessDialog();
    });
}

void CMainWnd::CompleteStartSoon()
{
    // Unpacking the plug-in and adding the tray icon would take the processor from the web
    // engine's processes while they start: with the page on its way, they wait for it.
    if (AccessDialogCreated)
        SetTimer(IDT_COMPLETE_START, kCompleteStartWaitMs);
    else
        CompleteStartLater();
}

// Looked up by handle for the same reason as in CreateAccessDialogSoon.
void CMainWnd::CompleteStartLater()
{
    if (m_startCompleted)
        return;  // every later page load comes here too
    // The launcher may be gone by then.
    const HWND self = GetSafeHwnd();
    Platform().PostTask([self] {
        if (auto* launcher = dynamic_cast<CMainWnd*>(CWnd::FromHandle(self)))
            launcher->CompleteStart();
    });
}

// Reached from the timer, the posted task and OnGameOpen; m_startCompleted lets only the first
// call through. The timer is killed in case another path got here first.
void CMainWnd::CompleteStart()
{
    if (m_startCompleted)
        return;
    m_startCompleted = true;
    KillTimer(IDT_COMPLETE_START);
    EnableDebugPrivilege();
    SaveFirstStart();
    UnpackPlugin();
    TraceStartup("plugin-unpacked");
    AddTrayIcon();
    TraceStartup("tray");
}

void CMainWnd::PlaceAccessDialog()
{
    if (!AccessDialog || !AccessDialog->IsWindow())
        return;
    RECT r{};
    GetWindowRect(r);
    AccessDialog->MoveWindow(r.left + WebArea.left, r.top + WebArea.top, RectWidth(WebArea), RectHeight(WebArea), TRUE);
}

// A hidden start builds the page on its first show. While PageLoadPending is set, the page stays
// hidden even when the launcher shows.
void CMainWnd::OnShowWindow(BOOL show, UINT)
{
    TraceStartup(show ? "launcher-show" : "launcher-hide");
    if (AccessDialogCreated == 0) {
        CreateAccessDialog();
        AccessDialogCreated = 1;
    }
    if (!AccessDialog)
        return;
    AccessDialog->ShowWindow(show && PageLoadPending == 0 ? SW_SHOW : SW_HIDE);
    if (show)
        PlaceAccessDialog();  // the launcher may have moved while the page was hidden
}

// Only the command id in the low word counts.
BOOL CMainWnd::OnCommand(WPARAM wParam, LPARAM)
{
    switch (wParam & 0xFFFF) {
    case ID_TRAY_TOGGLE: ToggleVisibility(); return TRUE;
    case ID_TRAY_CLEAR_CACHE: StartTrayCacheClearing(); return TRUE;
    case ID_TRAY_SETTINGS: RunSettingsDialog(); return TRUE;
    case ID_TRAY_EXIT:
        // ExitRequested makes OnClose shut down fully even when CloseType 1 would only hide.
        ExitRequested = 1;
        SendMsg(WM_CLOSE);
        return TRUE;
    default: return FALSE;
    }
}

void CMainWnd::RunSettingsDialog()
{
    // The launcher can be closed while the dialog runs (the session ends): look it up after.
    const HWND self = GetSafeHwnd();
    CMessage dialog;
    if (dialog.DoModal(self) != IDOK || CWnd::FromHandle(self) != this)
        return;
    // The login start follows the choice at once; a choice that registers nothing is not kept.
    const CAutoStartEntry entry = CAutoStartEntry::FromEnvironment();
    // When the login entry cannot be applied, AutoStart is reset to the entry's real state, so the
    // saved value matches what is registered.
    if (!entry.Apply(AutoStart != 0)) {
        AutoStart = entry.IsEnabled() ? 1 : 0;
        AfxMessageBox(kAutoStartFailed, MB_OK | MB_ICONWARNING);
    }
}

void CMainWnd::OnHotKey(UINT id, UINT, UINT)
{
    if (static_cast<int>(id) == HOTKEY_ID_BOSS)
        ToggleVisibility();
}

void CMainWnd::ShowAndActivate(CWnd& wnd)
{
    wnd.ShowWindow(SW_SHOW);
    wnd.SetForegroundWindow();
}

// While the game window exists, the boss key and tray hide and show it instead of the launcher.
void CMainWnd::ToggleVisibility()
{
    CWnd& target = GameWindow && GameWindow->IsWindow() ? static_cast<CWnd&>(*GameWindow) : *this;
    if (target.IsWindowVisible())
        target.ShowWindow(SW_HIDE);
    else
        ShowAndActivate(target);
}

void CMainWnd::OnCloseKey()
{
    ConfirmExit(this);  // may end the launcher
}

LRESULT CMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GAME_EXIT: OnGameExit(); return 0;
    case WM_GAME_OPEN: OnGameOpen(); return 0;
    case WM_VIP_USERINFO: OnVipUserInfo(); return 0;
    case WM_TRAY_NOTIFY: OnTrayNotify(lParam); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

// A game window that already exists is reused, and only the launcher is hidden. The shared state
// points at the launcher's own members, which outlive the game window. Maximising is sent before
// the first show, so the window appears maximised.
void CMainWnd::OnGameOpen()
{
    // The game window's chat needs the unpacked plug-in; a page may open the game before it
    // has loaded itself.
    CompleteStart();
    if (!GameWindow) {
        auto game = std::make_unique<CVavedGame>();
        const GameSharedState shared{&GameUrl, &ServerName, &PayUrl, &HotKeyName, &MaximisedGame, GetSafeHwnd(),
                                     [](CWnd* owner) { RunBossKeyDialog(owner); }};
        if (game->Create(shared)) {
            GameWindow = std::move(game);
            if (MaximisedGame)
                GameWindow->SendMsg(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            GameWindow->ShowWindow(SW_SHOW);
        }
    }
    ShowWindow(SW_HIDE);
}

// The game window is closed and freed, the access page is refreshed, and the launcher comes back
// to the front.
void CMainWnd::OnGameExit()
{
    if (GameWindow) {
        GameWindow->SendMsg(WM_CLOSE);
        GameWindow.reset();
    }
    if (AccessDialog && AccessDialog->IsWindow())
        AccessDialog->Refresh();
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
}

// The game window gets its own copy of the record; with no game window or no record, nothing
// happens.
void CMainWnd::OnVipUserInfo()
{
    if (!VipUserText.empty() && GameWindow)
        GameWindow->SetVipInfo(std::string(VipUserText));
}

void CMainWnd::AddTrayIcon()
{
    m_trayIcon = Platform().CreateTrayIcon(LauncherTrayParams(GetSafeHwnd()));
}

void CMainWnd::DeleteTrayIcon()
{
    m_trayIcon.reset();
}

// The tray passes the mouse message in lParam. A double click restores, and a right press opens
// the menu.
void CMainWnd::OnTrayNotify(LPARAM mouseMessage)
{
    switch (mouseMessage) {
    case WM_LBUTTONDBLCLK: RestoreFromTray(); break;
    case WM_RBUTTONDOWN:
        if (m_trayIcon)
            m_trayIcon->PopupMenu();
        break;
    default: break;
    }
}

// Unlike ToggleVisibility this never hides: a minimised target is restored, any other is shown.
void CMainWnd::RestoreFromTray()
{
    CWnd& target = GameWindow && GameWindow->IsWindow() ? static_cast<CWnd&>(*GameWindow) : *this;
    target.ShowWindow(target.IsIconic() ? SW_RESTORE : SW_SHOW);
    target.SetForegroundWindow();
}

void CMainWnd::OnTimer(UINT id)
{
    if (id == IDT_COMPLETE_START)
        CompleteStart();
    else if (id == IDT_START_REPORT)
        OnStartReportTimer();
    else if (id == IDT_DATE_STAMP)
        OnDateStampTimer();
}

// A one-shot usage report, skipped while no uid is known.
void CMainWnd::OnStartReportTimer()
{
    KillTimer(IDT_START_REPORT);
    if (!Uid.empty())
        SendUsageReport(Uid, kGameCode, "4");
}

// The date is written once: only while nYear reads 0, which is also its value when absent. tm_year
// counts from 1900 and tm_mon from 0, hence the additions.
void CMainWnd::OnDateStampTimer()
{
    KillTimer(IDT_DATE_STAMP);
    if (!IsNetworkAlive())
        SetTimer(IDT_DATE_STAMP, kDateStampRetryMs);
    if (SettingsPath.empty() || CIniFile::GetInt(SettingsPath, kSection, "nYear", 0) != 0)
        return;
    const std::tm local = LocalTimeOf(std::time(nullptr));
    SetIniInt("nYear", local.tm_year + 1900);
    SetIniInt("nMouth", local.tm_mon + 1);
    SetIniInt("nDay", local.tm_mday);
}

void CMainWnd::StartTrayCacheClearing()
{
    // The worker touches no member of the launcher: it clears and reports, nothing else.
    Platform().Workers().Start([] {
        ClearBrowserCache();
        ShowMessageBox("清除缓存成功", "清除提示", MB_OK);
    });
}

// Without a settings path this returns empty, not def. So "hotkey" reads empty, and LoadSettings
// sets HotKey to 0xFFFFFFFF, no boss key.
std::string CMainWnd::GetIniString(const std::string& key, const std::string& def) const
{
    if (SettingsPath.empty())
        return {};
    return CIniFile::GetString(SettingsPath, kSection, key, def, kIniBufferChars);
}

void CMainWnd::SetIniInt(const std::string& key, int value) const
{
    if (SettingsPath.empty())
        return;
    CIniFile::WriteString(SettingsPath, kSection, key, std::to_string(value));
}

// Without a path, CloseType and AutoStart become -1. "start" 1 means a previous run already stored
// the uid and the split name. Otherwise the stored installer name is split into Uid and the name
// kept as Suid.
void CMainWnd::LoadSettings()
{
    const bool havePath = !SettingsPath.empty();
    const std::string hotKeyText = GetIniString("hotkey", "121");
    HotKeyName = GetIniString("hotName", "F10");
    CloseType = havePath ? CIniFile::GetInt(SettingsPath, kSection, "CloseType", 0) : -1;
    AutoStart = havePath ? CIniFile::GetInt(SettingsPath, kSection, "AutoStart", 0) : -1;
    HotKey = hotKeyText.empty() ? 0xFFFFFFFF : static_cast<DWORD>(ParseLeadingInt(hotKeyText));
    const int start = havePath ? CIniFile::GetInt(SettingsPath, kSection, "start", -1) : -1;
    if (start == 1) {
        Uid = GetIniString("uid", "");
        Suid = GetIniString("filename", "");
        return;
    }
    std::string name = GetIniString("filename", "");
    if (!name.empty()) {
        std::string suid;
        SplitInstallerName(name, Uid, suid);
        name = suid;
    }
    Suid = name;
    // Each write waits for the disk; the first frame does not (CompleteStartSoon, or the close).
    m_firstStartUnsaved = true;
}

// The flag is cleared first, so the values are written once per run, by CompleteStart or by the
// close, whichever comes first.
void CMainWnd::SaveFirstStart()
{
    if (!m_firstStartUnsaved)
        return;
    m_firstStartUnsaved = false;
    SetIniInt("start", 1);
    if (!SettingsPath.empty()) {
        CIniFile::WriteString(SettingsPath, kSection, "filename", Suid);
        CIniFile::WriteString(SettingsPath, kSection, "uid", Uid);
    }
}

void CMainWnd::SaveSettings()
{
    SaveFirstStart();
    SetIniInt("CloseType", CloseType);
    SetIniInt("AutoStart", AutoStart);
    if (!SettingsPath.empty()) {
        // The signed cast writes the no-key value 0xFFFFFFFF as "-1".
        CIniFile::WriteString(SettingsPath, kSection, "hotkey", std::to_string(static_cast<std::int32_t>(HotKey)));
        CIniFile::WriteString(SettingsPath, kSection, "hotName", HotKeyName);
    }
    Platform().UnregisterHotKey(GetSafeHwnd(), HOTKEY_ID_BOSS);
}

void CMainWnd::RegisterBossKey()
{
    if (HotKey == 0xFFFFFFFF)
        return;
    // The low word is the key code and the high word the HOTKEYF_ flags; a failed registration
    // leaves the launcher without a boss key.
    Platform().RegisterHotKey(GetSafeHwnd(), HOTKEY_ID_BOSS, HotKeyModifiers(HotKey), HotKey & 0xFFFF);
}

bool CMainWnd::RecordRegistration()
{
    return velmoor::RecordRegistration();
}

std::string CMainWnd::OnDownloadComplete(const stDownloadTask& task, bool cancelled, int)
{
    // Runs under DownloadLock. Only a finished task (state 1) that was not cancelled and has a
    // body, folder and name is written. Every path returns an empty string.
    std::lock_guard<std::mutex> lock(DownloadLock);
    if (task.state != 1 || cancelled || task.body.empty() || task.folder.empty() || task.fileName.empty())
        return {};
    // Through the system's file service: its paths are UTF-8 on every system, and a broken
    // download never leaves half a file.
    ReplaceWithNewFile(JoinPath(task.folder, task.fileName), task.body);
    return {};
}

}  // namespace velmoor
