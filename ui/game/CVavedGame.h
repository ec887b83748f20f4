#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include <cairo.h>

#include "platform/CWnd.h"
#include "platform/IWebView.h"
#include "support/CSkinFont.h"
#include "support/CSkinImage.h"
#include "ui/game/CCustomerServiceState.h"
#include "ui/game/CustomerServiceWorkers.h"
#include "ui/game/GameGeometry.h"
#include "ui/game/GameSharedState.h"
#include "ui/game/VipUserInfo.h"
#include "web/CWebHost.h"

namespace velmoor {

class CPayWnd;
class CVipmsgWnd;

// What a cache clearing shares between the game window and its two workers. Held by all three,
// so a worker may go on after the window has closed; workers reach the window only by posting
// to its handle, which drops what arrives after the window is gone.
struct CClearingState {
    std::atomic<bool> clearing{false};
    std::atomic<int> frame{-1};    // the spinner frame to draw; -1 none
    std::atomic<int> workers{0};   // workers still running
};

// The game window: a borderless, resizable window with a skinned 30-pixel title bar (logo,
// caption, image buttons) over the game's page. It asks before leaving the game and then lets
// the launcher take the player back (WM_GAME_EXIT); F9 reloads the game address.
class CVavedGame : public CWnd, private IWebViewEvents {
public:
    static constexpr UINT kBrowserId = 120;
    static constexpr int kMinTrackWidth = 1050;
    static constexpr int kMinTrackHeight = 700;
    // The caption of the window and of its title bar's text.
    static constexpr const char* kProductCaption = "OrvelVelmoor";

    // The skin's images, in the order they are loaded.
    enum Image { Background, Logo, PayImage, ServerImage, ClearImage, ClearingImage, Spinner, BossImage,
                 MinimiseImage, MaximiseImage, RestoreImage, CloseImage, VipNormal, VipHovered, ImageCount };

    CVavedGame();
    ~CVavedGame() override;

    // Creates the window (hidden) on the primary monitor, with the launcher's values.
    bool Create(const GameSharedState& shared);
    // Takes the customer-service user record the access page handed over: registers the player
    // with the chat plug-in, shows the VIP badge and starts the heartbeat. A text without "|" is
    // ignored.
    void SetVipInfo(const std::string& text);
    // The last text taken as a user record.
    const std::string& VipInfo() const { return m_vipInfo; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What tests and the benchmark look at.
    const TitleBarLayout& Layout() const { return m_layout; }
    int HoverState(GameElement element) const { return m_hover[element]; }
    GameElement Hovered() const { return m_hovered; }
    bool IsClearing() const { return m_clearing->clearing; }
    std::shared_ptr<const CClearingState> Clearing() const { return m_clearing; }
    CPayWnd* PayPanel() const { return m_payWnd.get(); }
    CVipmsgWnd* NoticeWindow() const { return m_vipmsgWnd.get(); }
    std::shared_ptr<CCustomerServiceState> CustomerService() const { return m_service; }
    const VipUserInfo* UserRecord() const { return m_userRecord.get(); }
    bool HasUserRecord() const { return m_userRecord != nullptr; }
    // The latest record's registration has not answered yet.
    bool IsRegistering() const { return m_registered != m_registration; }
    bool IsAskingForLink() const { return m_linkRequested; }
    IWebView* GamePage() const { return m_web.Control(); }
    SIZE ClientSize() const { return {m_clientWidth, m_clientHeight}; }
    // Draws the whole client area as WM_PAINT does.
    void Paint(cairo_t* cr);

protected:
    // Escape does nothing here; Alt+F4 goes on to the launcher, which asks about leaving.
    CloseKeys CloseKeyRules() const override { return {KeyRule::Swallow, KeyRule::PassOn}; }
    int OnCreate() override;
    void OnPaint(cairo_t* cr) override { Paint(cr); }
    void OnMouseMove(UINT flags, POINT point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnLButtonDblClk(UINT flags, POINT point) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void OnShowWindow(BOOL show, UINT status) override;
    LRESULT OnNcHitTest(POINT screen) override;
    BOOL OnSetCursor(int hitTest, UINT message) override;
    void OnNcLButtonDown(int hitTest, POINT screen) override;
    void OnNcLButtonUp(int hitTest, POINT screen) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    // Spinner frames and the clearing's end reach the window as this message from the workers.
    static constexpr UINT kClearingChanged = WM_USER + 300;
    // The inner address of a "client://loadgame" navigation, loaded once the navigation is done.
    static constexpr UINT kLoadInnerAddress = WM_USER + 301;
    // The customer-service workers' requests: repaint the flashing badge, repaint the title bar
    // once flashing ends, tell the user the plug-in lacks an export.
    static constexpr UINT kVipFlashStep = WM_USER + 302;
    static constexpr UINT kVipFlashEnded = WM_USER + 303;
    static constexpr UINT kVipLookupFailed = WM_USER + 304;
    // A chat request's worker is done: wParam the packed request, lParam its outcome.
    static constexpr UINT kVipRequestDone = WM_USER + 305;

    // IWebViewEvents.
    void OnBeforeNavigate2(const std::string& url) override;
    void OnNewWindow3(bool& cancel, const std::string& url) override;
    void OnDocumentComplete(const std::string& url, bool hasDocument) override;

    void LoadImages();
    void LayoutTitleBarNow();
    void PlaceBrowser();
    void MoveOverWorkArea();
    void Navigate(const std::string& url);
    GameElement ElementAt(POINT point) const;
    void SetHover(GameElement element);
    void ResetHover();
    void InvalidateTitleButtons();
    void UpdateToolTip(GameElement element, POINT point);
    void HideToolTipIfShown();
    void OnElementClicked(GameElement element);
    void ConfirmLeaveGame();
    void ToggleMaximise();
    void ArmDrag(WPARAM command, POINT screen);
    void FollowPendingDrag(POINT screen);
    void OnPayButton();
    void StartClearing();
    void OnClearingChanged();
    void DrawTitleBar(cairo_t* cr) const;
    void ComposeBackdrop(const std::string& server);
    void ReleaseBackdrop();
    bool IsMaximisedGame() const { return m_shared.maximisedGame != nullptr && *m_shared.maximisedGame != 0; }
    void SetMaximisedGame(bool on);
    std::string Shared(const std::string* value) const { return value ? *value : std::string(); }
    void ClosePayPanel();

    // The customer-service side.
    void OnVipBadgeClick();                  // opens or shows the notice window
    void OnVipMessage(UINT message, WPARAM wParam);  // WM_VIP_SHOW, WM_VIP_NOTIFY, WM_VIP_CLOSED
    void OnServiceState(WPARAM state);       // WM_VIP_SERVICE
    // Starts `request` on a worker; false when none could start.
    bool StartChatRequest(ChatRequest request, std::uint32_t serial);
    // Asks for the chat page's link unless a link request is under way already.
    void AskForLink(ChatRequest request);
    void OnChatRequestDone(WPARAM packed, LPARAM outcome);
    void OnRegistered(ChatOutcome outcome);
    void OnLinkRequestDone(ChatRequest request, ChatOutcome outcome);
    void ShowNoticeWindow(bool playerAsked);
    void OpenNoticeWindow();                 // shown at once, connecting
    void CreateNoticeWindow(const std::string& pageUrl, bool showWhenLoaded);
    void StartFlashing();
    void CloseNoticeWindow();
    void StartHeartbeat();
    void ShowLookupFailed();
    void InvalidateTitleBar();
    bool IsFlashing() const { return m_service->flashing; }
    void StopCustomerService();              // flashing and heartbeat stopped, record freed
    void RunBossKeyDialog();                 // the boss-key dialog, modal over this window

    GameSharedState m_shared;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    std::array<CSkinImage, ImageCount> m_images;
    TitleBarLayout m_layout;
    std::array<int, kElementCount> m_hover{};
    GameElement m_hovered = kNoElement;
    GameElement m_pressed = kNoElement;  // where the left button went down
    bool m_tracking = false;
    bool m_toolTipShown = false;
    WPARAM m_pendingDrag = 0;  // the move or resize a press asked for, until the pointer moves
    POINT m_dragFrom{};          // where that press was, in screen coordinates
    Cursor m_cursor = Cursor::Arrow;
    std::shared_ptr<CClearingState> m_clearing = std::make_shared<CClearingState>();
    std::unique_ptr<CSkinFont> m_titleFont;
    cairo_surface_t* m_backdrop = nullptr;  // skin, logo and caption at the current size
    SIZE m_backdropSize{};
    std::string m_backdropCaption;
    CWebHost m_web{true, nullptr};  // no scroll bars, and no bridge: game pages get no window.external
    std::unique_ptr<CPayWnd> m_payWnd;
    std::string m_vipInfo;
    std::shared_ptr<CCustomerServiceState> m_service;
    std::shared_ptr<const VipUserInfo> m_userRecord;  // null until a record arrives; read by workers
    bool m_badgePlaced = false;
    std::uint32_t m_registration = 0;   // the serial of the latest record's registration
    std::uint32_t m_registered = 0;     // ... and of the latest that answered
    bool m_linkRequested = false;       // a link request's worker runs
    std::unique_ptr<CVipmsgWnd> m_vipmsgWnd;
    std::string m_innerAddress;
};

extern CVavedGame* g_pGameWnd;

// The title bar's text: "<product>--<server>(F9刷新)".
std::string GameWindowTitle(const std::string& serverName);

}  // namespace velmoor
