#include "ui/game/CVavedGame.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/AppMessages.h"
#include "platform/CPlatform.h"
#include "platform/MessageBox.h"
#include "support/BrowserCache.h"
#include "support/PortalAddress.h"
#include "support/ProcessUtils.h"
#include "support/SkinDraw.h"
#include "ui/game/CPayWnd.h"
#include "ui/game/CSupportChatLink.h"
#include "ui/game/CVipmsgWnd.h"
#include "ui/game/CustomerServiceWorkers.h"

namespace velmoor {

CVavedGame* g_pGameWnd = nullptr;

namespace {

constexpr const char* kLeavePrompt = "确定要退出当前正在玩的游戏吗？";
constexpr const char* kLeaveCaption = "退出提示";
constexpr const char* kClearedText = "清除缓存成功";
constexpr const char* kClearedCaption = "清除提示";
constexpr const char* kLoadGameMarker = "client://loadgame";
constexpr const char* kPaySitePath = "/?g=tavu";
constexpr std::uint32_t kCaptionColour = 0xFFE4D10D;
constexpr POINT kCaptionOrigin{100, 13};
constexpr RECT kLogoRect{10, 5, 58, 34};
constexpr int kTitleFontPixels = 13;
constexpr int kBrowserLeft = 2;
constexpr int kBrowserTop = 40;
constexpr int kBrowserRight = 2;   // margins left to the skin's border
constexpr int kBrowserBottom = 2;
constexpr int kSpinnerInset = 4;     // the spinner's place on the clear-cache button
constexpr int kSpinnerSize = 16;
constexpr int kSpinnerFrames = 8;
constexpr auto kSpinnerStep = std::chrono::milliseconds(80);
constexpr auto kClearingPause = std::chrono::seconds(1);
// While clearing, hover repaints of the clear-cache button leave the spinner's band alone.
constexpr int kSpinBandLeft = 5;
constexpr int kSpinBandRight = 22;
constexpr int kSpinBandMargin = 2;
constexpr int kDragThreshold = 4;  // pixels the pointer moves, pressed, before a title-bar drag starts
constexpr UINT kLeftButtonDown = 0x0001;  // MK_LBUTTON
constexpr const char* kHeartbeatOverride = "VELMOOR_HEARTBEAT_MS";  // tests shorten the pause

struct ImageResource {
    CVavedGame::Image image;
    int id;
};
constexpr ImageResource kImageResources[] = {
    {CVavedGame::Background, 107},   {CVavedGame::Logo, 108},          {CVavedGame::PayImage, 160},
    {CVavedGame::ServerImage, 113},  {CVavedGame::ClearImage, 101},    {CVavedGame::ClearingImage, 102},
    {CVavedGame::Spinner, 115},      {CVavedGame::BossImage, 106},     {CVavedGame::MinimiseImage, 111},
    {CVavedGame::MaximiseImage, 110}, {CVavedGame::RestoreImage, 114}, {CVavedGame::CloseImage, 103},
    {CVavedGame::VipNormal, 152},    {CVavedGame::VipHovered, 151},
};

// One state of a strip: two stacked states, or three side by side. A missing image keeps the
// designed size so the layout holds.
SIZE StackedState(const CSkinImage& image, SIZE fallback)
{
    return image.IsEmpty() ? fallback : SIZE{image.Width(), image.Height() / 2};
}
SIZE SideState(const CSkinImage& image, SIZE fallback)
{
    return image.IsEmpty() ? fallback : SIZE{image.Width() / 3, image.Height()};
}

// The clearing itself, then its message. Touches only the shared state and posts; started through
// the platform's worker registry, so the program's end waits for it (and cuts its pauses short).
void ClearCacheProc(std::shared_ptr<CClearingState> state, HWND window)
{
    ClearBrowserCache();
    Platform().Workers().SleepFor(kClearingPause);
    state->clearing = false;
    ShowMessageBox(kClearedText, kClearedCaption, MB_OK);
    --state->workers;
}

// Frames 0 to 7 once, then 1 to 7 again while the clearing lasts. The window draws each frame
// on the user-interface thread when told; GTK draws on no other thread.
void ClearSpinProc(std::shared_ptr<CClearingState> state, HWND window, UINT changedMessage)
{
    int frame = 0;
    for (;;) {
        state->frame = frame;
        Platform().Post({window, changedMessage, 0, 0});
        if (!Platform().Workers().SleepFor(kSpinnerStep))
            break;  // the program is ending
        if (frame + 1 < kSpinnerFrames) {
            ++frame;
            continue;
        }
        if (!state->clearing)
            break;
        frame = 1;
    }
    state->frame = -1;
    Platform().Post({window, changedMessage, 0, 0});
    --state->workers;
}

}  // namespace

std::string GameWindowTitle(const std::string& serverName)
{
    return std::string(CVavedGame::kProductCaption) + "--" + serverName + "(F9刷新)";
}

namespace {

// The pause between heartbeats: a minute, or what VELMOOR_HEARTBEAT_MS says (tests).
std::chrono::milliseconds HeartbeatPause()
{
    const char* text = std::getenv(kHeartbeatOverride);
    if (text == nullptr || *text == '\0')
        return kHeartbeatInterval;
    char* end = nullptr;
    const long long ms = std::strtoll(text, &end, 10);
    return *end == '\0' && ms > 0 ? std::chrono::milliseconds(ms) : kHeartbeatInterval;
}

}  // namespace

CVavedGame::CVavedGame() : m_service(std::make_shared<CCustomerServiceState>())
{
    m_service->sleep = [](std::chrono::milliseconds duration) { return Platform().Workers().SleepFor(duration); };
}

CVavedGame::~CVavedGame()
{
    StopCustomerService();
    ClosePayPanel();
    m_web.TearDown();
    ReleaseBackdrop();
    if (IsWindow())
        DestroyWindow();
    if (g_pGameWnd == this)
        g_pGameWnd = nullptr;
}

bool CVavedGame::Create(const GameSharedState& shared)
{
    m_shared = shared;
    return CreateEx(0, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                    {0, 0, 0, 0}, kNoWindow, 0) != FALSE &&
           IsWindow();
}

int CVavedGame::OnCreate()
{
    LoadImages();
    const RECT placement = GameWindowPlacement(Platform().PrimaryMonitor().rect);
    m_clientWidth = RectWidth(placement);
    m_clientHeight = RectHeight(placement);
    LayoutTitleBarNow();
    MoveWindow(placement.left, placement.top, RectWidth(placement), RectHeight(placement), FALSE);
    SetWindowTitle(kProductCaption);
    g_pGameWnd = this;
    CSupportChatLink::SetNotifyTarget(m_service, GetSafeHwnd());
    if (!m_web.Create(*this, {0, 0, m_clientWidth, m_clientHeight}, kBrowserId, this)) {
        DestroyWindow();
        return 0;
    }
    Navigate(Shared(m_shared.gameUrl));
    m_web.SetSilent(true);
    PlaceBrowser();
    m_titleFont = std::make_unique<CSkinFont>("宋体", kTitleFontPixels, FontStyle::Regular);
    return 0;
}

void CVavedGame::LoadImages()
{
    for (const ImageResource& r : kImageResources)
        LoadPngImage(r.id, m_images[r.image]);
}

void CVavedGame::LayoutTitleBarNow()
{
    const TitleBarStateSizes d = DefaultTitleBarStateSizes();
    const TitleBarStateSizes sizes{
        StackedState(m_images[PayImage], d.pay),          StackedState(m_images[ServerImage], d.server),
        StackedState(m_images[ClearImage], d.clear),      StackedState(m_images[BossImage], d.boss),
        SideState(m_images[MinimiseImage], d.minimise),   SideState(m_images[MaximiseImage], d.maximise),
        SideState(m_images[CloseImage], d.close),
    };
    m_layout = LayoutTitleBar(m_clientWidth, sizes, m_badgePlaced);
}

void CVavedGame::PlaceBrowser()
{
    if (m_web.IsWindow())
        m_web.MoveWindow({kBrowserLeft, kBrowserTop, m_clientWidth - kBrowserRight, m_clientHeight - kBrowserBottom});
}

void CVavedGame::Navigate(const std::string& url)
{
    if (m_web.IsWindow())
        m_web.Navigate(url);
}

// ---- painting ----

void CVavedGame::Paint(cairo_t* cr)
{
    // What changes only with the size or the server name (the stretched skin, the logo and the
    // caption) is composed once; a repaint copies it and draws the buttons over it.
    const std::string server = Shared(m_shared.serverName);
    if (m_backdrop == nullptr || m_backdropSize.cx != m_clientWidth || m_backdropSize.cy != m_clientHeight ||
        m_backdropCaption != server)
        ComposeBackdrop(server);
    if (m_backdrop != nullptr) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, m_backdrop, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    DrawTitleBar(cr);
}

void CVavedGame::ComposeBackdrop(const std::string& server)
{
    ReleaseBackdrop();
    if (m_clientWidth <= 0 || m_clientHeight <= 0)
        return;
    m_backdrop = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_clientWidth, m_clientHeight);
    m_backdropSize = {m_clientWidth, m_clientHeight};
    m_backdropCaption = server;
    cairo_t* cr = cairo_create(m_backdrop);
    const CSkinImage& bg = m_images[Background];
    if (!bg.IsEmpty()) {
        DrawImagePart(cr, bg, {0, 0, m_clientWidth, kTitleBarHeight}, {0, 0, bg.Width(), kTitleBarHeight});
        DrawImagePart(cr, bg, {0, kTitleBarHeight, m_clientWidth, m_clientHeight}, {0, kTitleBarHeight, bg.Width(), bg.Height()});
    }
    DrawImage(cr, m_images[Logo], kLogoRect);
    if (!server.empty() && m_titleFont)
        DrawString(cr, GameWindowTitle(server), *m_titleFont, kCaptionOrigin, kCaptionColour);
    cairo_destroy(cr);
}

void CVavedGame::ReleaseBackdrop()
{
    if (m_backdrop != nullptr)
        cairo_surface_destroy(m_backdrop);
    m_backdrop = nullptr;
}

void CVavedGame::DrawTitleBar(cairo_t* cr) const
{
    const auto& r = m_layout.rects;
    DrawStackedFrame(cr, m_images[ServerImage], r[kServer], m_hover[kServer]);
    DrawStackedFrame(cr, m_images[PayImage], r[kPay], m_hover[kPay]);
    DrawStackedFrame(cr, m_images[BossImage], r[kBossKey], m_hover[kBossKey]);
    DrawSideFrame(cr, m_images[MinimiseImage], r[kMinimise], m_hover[kMinimise]);
    // While flashing the badge is drawn in the lit phase only, and never hovered.
    const bool flashing = IsFlashing();
    if (RectWidth(r[kVipBadge]) > 0 && (!flashing || m_service->badgeLit)) {
        const bool hovered = !flashing && m_hovered == kVipBadge && m_hover[kVipBadge];
        const CSkinImage& badge = m_images[hovered ? VipHovered : VipNormal];
        DrawImagePart(cr, badge, r[kVipBadge], {0, 0, kVipBadgeWidth, RectHeight(r[kVipBadge])});
    }
    const bool clearing = m_clearing->clearing;
    DrawStackedFrame(cr, m_images[clearing ? ClearingImage : ClearImage], r[kClearCache], m_hover[kClearCache]);
    const int frame = m_clearing->frame;
    if (frame >= 0) {
        const RECT dst{r[kClearCache].left + kSpinnerInset, r[kClearCache].top + kSpinnerInset,
                       r[kClearCache].left + kSpinnerInset + kSpinnerSize, r[kClearCache].top + kSpinnerInset + kSpinnerSize};
        DrawImagePart(cr, m_images[Spinner], dst, {frame * kSpinnerSize, 0, (frame + 1) * kSpinnerSize, kSpinnerSize});
    }
    DrawSideFrame(cr, m_images[IsMaximisedGame() ? RestoreImage : MaximiseImage], r[kMaximise], m_hover[kMaximise]);
    DrawSideFrame(cr, m_images[CloseImage], r[kClose], m_hover[kClose]);
}

// ---- hover ----

GameElement CVavedGame::ElementAt(POINT p) const
{
    const auto& r = m_layout.rects;
    for (GameElement e : {kServer, kClearCache, kBossKey, kMinimise, kMaximise, kClose}) {
        if (PtInRect(r[e], p))
            return e;
    }
    if (PtInRect(r[kVipBadge], p) && HasUserRecord() && !IsFlashing())
        return kVipBadge;
    if (PtInRect(r[kPay], p))
        return kPay;
    return kNoElement;
}

void CVavedGame::OnMouseMove(UINT flags, POINT point)
{
    if (!m_tracking) {
        TrackMouseLeave();
        m_tracking = true;
    }
    const GameElement element = ElementAt(point);
    UpdateToolTip(element, point);
    if (element == kNoElement) {
        m_hovered = kNoElement;
        ResetHover();
    } else if (m_hover[element] == 0) {
        SetHover(element);
    }
    (void)flags;
}

void CVavedGame::SetHover(GameElement element)
{
    for (int e = kServer; e < kElementCount; ++e) {
        if (e != kVipBadge || !IsFlashing())
            m_hover[e] = 0;
    }
    m_hover[element] = 1;
    m_hovered = element;
    InvalidateTitleButtons();
}

void CVavedGame::ResetHover()
{
    bool changed = false;
    for (int e = kServer; e < kElementCount; ++e) {
        if ((e != kVipBadge || !IsFlashing()) && m_hover[e] != 0) {
            m_hover[e] = 0;
            changed = true;
        }
    }
    if (changed)
        InvalidateTitleButtons();
}

void CVavedGame::InvalidateTitleButtons()
{
    const auto& r = m_layout.rects;
    for (GameElement e : {kServer, kBossKey, kMinimise, kMaximise, kClose, kVipBadge, kPay}) {
        if (RectWidth(r[e]) > 0)
            InvalidateRect(&r[e]);
    }
    const RECT& c = r[kClearCache];
    if (!m_clearing->clearing) {
        InvalidateRect(&c);
        return;
    }
    const int bandLeft = c.left + kSpinBandLeft;
    const int bandRight = c.left + kSpinBandRight;
    const RECT around[] = {
        {c.left, c.top, bandLeft, c.bottom},
        {bandRight, c.top, c.right, c.bottom},
        {bandLeft, c.top, bandRight, c.top + kSpinBandMargin},
        {bandLeft, c.bottom - kSpinBandMargin, bandRight, c.bottom},
    };
    for (const RECT& part : around)
        InvalidateRect(&part);
}

void CVavedGame::UpdateToolTip(GameElement element, POINT point)
{
    switch (element) {
    case kServer:
    case kClearCache:
    case kMaximise:
    case kClose: HideToolTipIfShown(); break;
    case kBossKey:
        if (!m_toolTipShown) {
            ShowToolTip(Shared(m_shared.hotKeyName), ClientToScreen(point));
            m_toolTipShown = true;
        }
        break;
    default: break;
    }
}

void CVavedGame::HideToolTipIfShown()
{
    if (!m_toolTipShown)
        return;
    HideToolTip();
    m_toolTipShown = false;
}

void CVavedGame::OnMouseLeave()
{
    // The hover states stay as they are until the pointer moves inside again.
    m_tracking = false;
    HideToolTipIfShown();
}

// ---- clicks ----

void CVavedGame::OnLButtonDown(UINT, POINT point)
{
    m_pressed = ElementAt(point);
    const auto& r = m_layout.rects;
    for (GameElement e : {kMinimise, kMaximise, kClose}) {
        if (PtInRect(r[e], point) && m_hover[e] == 1) {
            m_hover[e] = 2;
            InvalidateRect(&r[e]);
        }
    }
    if (PtInRect(r[kVipBadge], point) && HasUserRecord())
        OnVipBadgeClick();
    if (PtInRect(m_layout.dragBand, point) && !IsMaximisedGame())
        ArmDrag(SC_DRAGMOVE, ClientToScreen(point));
}

void CVavedGame::OnLButtonUp(UINT, POINT point)
{
    m_pendingDrag = 0;
    // A click is a press and a release on the same element: releasing on a button pressed
    // elsewhere does nothing.
    const GameElement pressed = m_pressed;
    m_pressed = kNoElement;
    if (pressed == kNoElement || ElementAt(point) != pressed)
        return;
    const auto& r = m_layout.rects;
    for (GameElement e : {kServer, kClearCache, kBossKey, kPay}) {
        if (PtInRect(r[e], point) && m_hover[e] == 1) {
            OnElementClicked(e);
            return;
        }
    }
    for (GameElement e : {kMinimise, kMaximise, kClose}) {
        if (PtInRect(r[e], point) && m_hover[e] == 2) {
            m_hover[e] = 0;
            InvalidateRect(&r[e]);
            OnElementClicked(e);
            return;
        }
    }
}

void CVavedGame::OnLButtonDblClk(UINT, POINT point)
{
    m_pendingDrag = 0;
    if (PtInRect(m_layout.dragBand, point))
        ToggleMaximise();
}

void CVavedGame::OnElementClicked(GameElement element)
{
    switch (element) {
    case kServer:
    case kClose: ConfirmLeaveGame(); break;
    case kClearCache: StartClearing(); break;
    case kBossKey: RunBossKeyDialog(); break;
    case kMinimise: SendMsg(WM_SYSCOMMAND, SC_MINIMIZE); break;
    case kMaximise: ToggleMaximise(); break;
    case kPay: OnPayButton(); break;
    default: break;
    }
}

void CVavedGame::ConfirmLeaveGame()
{
    if (ShowMessageBox(kLeavePrompt, kLeaveCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        Platform().Post({m_shared.mainWindow, WM_GAME_EXIT, 0, 0});
}

void CVavedGame::OnPayButton()
{
    if (m_payWnd)
        return;
    const std::string payUrl = Shared(m_shared.payUrl);
    if (payUrl.empty()) {
        Platform().OpenUrl(PortalAddress(PortalSite::Pay, kPaySitePath));
        return;
    }
    m_payWnd = std::make_unique<CPayWnd>(*this, payUrl);
    m_payWnd->ShowWindow(SW_HIDE);
}

void CVavedGame::ClosePayPanel()
{
    if (!m_payWnd)
        return;
    m_payWnd->SendMsg(WM_CLOSE);
    m_payWnd.reset();
}

// ---- maximise, restore, size ----

void CVavedGame::SetMaximisedGame(bool on)
{
    if (m_shared.maximisedGame != nullptr)
        *m_shared.maximisedGame = on ? 1 : 0;
}

void CVavedGame::ToggleMaximise()
{
    if (IsMaximisedGame()) {
        SetMaximisedGame(false);
        SendMsg(WM_SYSCOMMAND, SC_RESTORE);
        Invalidate();
    } else {
        SendMsg(WM_SYSCOMMAND, SC_MAXIMIZE);
    }
    if (m_payWnd)
        m_payWnd->PlaceInParent({m_clientWidth - CPayWnd::kMaximiseToggleFromRight, CPayWnd::kMaximiseToggleTop});
}

void CVavedGame::OnSysCommand(UINT id, LPARAM lParam)
{
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        // The window manager's close leaves the game as the close button does; the launcher
        // then closes this window and shows itself.
        ConfirmLeaveGame();
        return;
    case SC_MAXIMIZE:
        CWnd::OnSysCommand(id, lParam);
        SetMaximisedGame(true);
        MoveOverWorkArea();
        Invalidate();
        return;
    default: CWnd::OnSysCommand(id, lParam); return;
    }
}

void CVavedGame::MoveOverWorkArea()
{
    RECT bounds{};
    GetWindowRect(bounds);
    const RECT work = Platform().MonitorFromRect(bounds).workArea;
    MoveWindow(work.left, work.top, RectWidth(work), RectHeight(work), TRUE);
}

void CVavedGame::OnSize(UINT type, int cx, int cy)
{
    if (type == SIZE_MAXIMIZED) {
        MoveOverWorkArea();
        RECT client{};
        GetClientRect(client);
        cx = RectWidth(client);
        cy = RectHeight(client);
    }
    m_clientWidth = cx;
    m_clientHeight = cy;
    PlaceBrowser();
    if (HasUserRecord())
        m_badgePlaced = true;
    LayoutTitleBarNow();
}

LRESULT CVavedGame::OnNcHitTest(POINT screen)
{
    const int hit = BorderHitTest(ScreenToClient(screen), m_clientWidth, m_clientHeight);
    return hit == HTNOWHERE ? HTCLIENT : hit;
}

BOOL CVavedGame::OnSetCursor(int hitTest, UINT)
{
    const Cursor cursor = CursorForHitTest(hitTest);
    if (cursor != m_cursor) {
        m_cursor = cursor;
        SetCursor(cursor);
    }
    return TRUE;
}

void CVavedGame::OnNcLButtonDown(int hitTest, POINT screen)
{
    // While maximised the borders show their cursors but resize nothing.
    if (IsMaximisedGame())
        return;
    const WPARAM command = SizeCommandForHitTest(hitTest);
    if (command != 0)
        ArmDrag(command, screen);
}

void CVavedGame::OnNcLButtonUp(int, POINT)
{
    m_pendingDrag = 0;
}

void CVavedGame::ArmDrag(WPARAM command, POINT screen)
{
    m_pendingDrag = command;
    m_dragFrom = screen;
}

// Moves and resizes start once the pressed pointer has moved a little, so a double click on the
// title bar still reaches the window, and the window manager takes over a drag that is really
// under way.
void CVavedGame::FollowPendingDrag(POINT screen)
{
    if (m_pendingDrag == 0)
        return;
    if (std::abs(screen.x - m_dragFrom.x) < kDragThreshold && std::abs(screen.y - m_dragFrom.y) < kDragThreshold)
        return;
    const WPARAM command = m_pendingDrag;
    m_pendingDrag = 0;
    ReleaseCapture();
    SendMsg(WM_SYSCOMMAND, command, MakeLParam(m_dragFrom.x, m_dragFrom.y));
}

void CVavedGame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (info != nullptr)
        info->ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
}

// ---- keys, messages, browser ----

BOOL CVavedGame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(SW_MINIMIZE);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F9)
        Navigate(Shared(m_shared.gameUrl));  // the key goes on to the page as well
    if (msg->message == WM_MOUSEMOVE && (msg->wParam & kLeftButtonDown) != 0)
        FollowPendingDrag(ClientToScreen({GetXLParam(msg->lParam), GetYLParam(msg->lParam)}));
    else if (msg->message == WM_NCMOUSEMOVE)
        FollowPendingDrag({GetXLParam(msg->lParam), GetYLParam(msg->lParam)});
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CVavedGame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAY_CLOSE: ClosePayPanel(); break;
    case WM_VIP_SHOW:
    case WM_VIP_NOTIFY:
    case WM_VIP_CLOSED: OnVipMessage(message, wParam); break;
    case WM_VIP_RETRY: AskForLink(ChatRequest::Open); break;
    case WM_VIP_SERVICE: OnServiceState(wParam); break;
    case kVipRequestDone: OnChatRequestDone(wParam, lParam); return 0;
    case kClearingChanged: OnClearingChanged(); return 0;
    case kLoadInnerAddress: Navigate(m_innerAddress); return 0;
    case kVipFlashStep: InvalidateRect(&m_layout.rects[kVipBadge]); return 0;
    case kVipFlashEnded: InvalidateTitleBar(); return 0;
    case kVipLookupFailed: ShowLookupFailed(); return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CVavedGame::OnBeforeNavigate2(const std::string& url)
{
    if (url.find(kLoadGameMarker) == std::string::npos)
        return;
    const std::size_t inner = url.find("http:");
    if (inner == std::string::npos)
        return;
    // Loaded after the engine has dealt with the navigation under way, which goes on.
    m_innerAddress = url.substr(inner);
    PostMsg(kLoadInnerAddress);
}

void CVavedGame::OnNewWindow3(bool& cancel, const std::string& url)
{
    // The program opens no browser windows of its own: the page's new window opens in the
    // user's default browser.
    cancel = true;
    Platform().OpenUrl(url);
}

void CVavedGame::OnDocumentComplete(const std::string&, bool hasDocument)
{
    if (hasDocument)
        TrimOwnWorkingSet();
}

void CVavedGame::RunBossKeyDialog()
{
    // The button's tool tip would otherwise stay over the dialog, naming the key being changed.
    HideToolTipIfShown();
    if (m_shared.runBossKeyDialog)
        m_shared.runBossKeyDialog(this);
}

// ---- cache clearing ----

void CVavedGame::StartClearing()
{
    if (m_clearing->clearing)
        return;
    m_clearing->clearing = true;
    InvalidateRect(&m_layout.rects[kClearCache]);
    const HWND window = GetSafeHwnd();
    const std::shared_ptr<CClearingState> state = m_clearing;
    state->workers += 2;
    if (!Platform().Workers().Start([state, window] { ClearCacheProc(state, window); })) {
        --state->workers;
        state->clearing = false;
    }
    if (!Platform().Workers().Start([state, window] { ClearSpinProc(state, window, kClearingChanged); }))
        --state->workers;
}

void CVavedGame::OnClearingChanged()
{
    InvalidateRect(&m_layout.rects[kClearCache]);
}

// ---- tear-down ----

void CVavedGame::OnClose()
{
    StopCustomerService();
    for (CSkinImage& image : m_images)
        image.Reset();
    m_titleFont.reset();
    ReleaseBackdrop();
    ClosePayPanel();
    m_web.TearDown();
    HideToolTipIfShown();
    if (g_pGameWnd == this)
        g_pGameWnd = nullptr;
    DestroyWindow();
}

// ---- customer service ----

void CVavedGame::SetVipInfo(const std::string& text)
{
    VipUserInfo info;
    if (!SplitVipUserInfo(text, info))
        return;
    m_vipInfo = text;
    // A new record object each time: workers started before keep reading the one they were given.
    m_userRecord = std::make_shared<const VipUserInfo>(std::move(info));
    // The badge shows once the plug-in has registered the player, which the worker reports.
    if (!StartChatRequest(ChatRequest::Register, ++m_registration))
        m_registered = m_registration;
    m_service->flashing = false;
    StartHeartbeat();
}

bool CVavedGame::StartChatRequest(ChatRequest request, std::uint32_t serial)
{
    const std::shared_ptr<CCustomerServiceState> state = m_service;
    const std::shared_ptr<const VipUserInfo> info = m_userRecord;
    const HWND window = GetSafeHwnd();
    ++state->workers;
    if (Platform().Workers().Start([state, info, window, request, serial] {
            ChatRequestProc(state, info, window, request, serial, kVipRequestDone);
        }))
        return true;
    --state->workers;
    return false;
}

void CVavedGame::AskForLink(ChatRequest request)
{
    if (m_linkRequested || !m_userRecord)
        return;  // the one under way answers for this click too
    // A page being reconnected stays readable meanwhile; anything else says it is connecting.
    if (m_vipmsgWnd && (request == ChatRequest::Open || m_vipmsgWnd->GetState() == CVipmsgWnd::State::Failed))
        m_vipmsgWnd->ShowConnecting();
    m_linkRequested = StartChatRequest(request, m_registration);
    if (!m_linkRequested && m_vipmsgWnd)
        m_vipmsgWnd->ShowFailed();
}

void CVavedGame::OnChatRequestDone(WPARAM packed, LPARAM outcome)
{
    const ChatRequest request = UnpackChatRequest(packed);
    const auto result = static_cast<ChatOutcome>(outcome);
    if (request != ChatRequest::Register) {
        OnLinkRequestDone(request, result);
        return;
    }
    // A newer record's registration answers for the badge instead.
    if (packed != PackChatRequest(ChatRequest::Register, m_registration))
        return;
    m_registered = m_registration;
    OnRegistered(result);
}

void CVavedGame::OnRegistered(ChatOutcome outcome)
{
    if (outcome == ChatOutcome::CallbackMissing)
        ShowLookupFailed();
    if (outcome == ChatOutcome::Refused)
        return;
    m_badgePlaced = true;
    LayoutTitleBarNow();
    InvalidateTitleBar();
}

void CVavedGame::OnLinkRequestDone(ChatRequest request, ChatOutcome outcome)
{
    m_linkRequested = false;
    if (outcome == ChatOutcome::LookupFailed) {
        CloseNoticeWindow();
        ShowLookupFailed();
        return;
    }
    if (!m_vipmsgWnd) {
        // The player closed the window meanwhile: what arrived is not wanted any more.
        m_service->linkFetched = false;
        return;
    }
    if (outcome != ChatOutcome::LinkReady) {
        m_vipmsgWnd->ShowFailed();
        return;
    }
    m_vipmsgWnd->ShowPage(m_service->ServiceLink());
    if (request == ChatRequest::Open)
        StartFlashing();
}

void CVavedGame::OnServiceState(WPARAM state)
{
    if (!m_vipmsgWnd)
        return;
    const CVipmsgWnd::State shown = m_vipmsgWnd->GetState();
    switch (static_cast<ServiceState>(state)) {
    case ServiceState::Unreachable: m_vipmsgWnd->ShowReconnecting(); break;
    case ServiceState::Answering:
        // Back after an outage: the page is loaded anew, from a link asked for anew.
        if (shown == CVipmsgWnd::State::Reconnecting || shown == CVipmsgWnd::State::Failed)
            AskForLink(ChatRequest::Reconnect);
        break;
    case ServiceState::Reregistered:
        // The page's conversation is gone with the service's memory: the new one has a new link.
        if (shown != CVipmsgWnd::State::Connecting)
            AskForLink(ChatRequest::Reconnect);
        break;
    }
}

void CVavedGame::StartHeartbeat()
{
    const std::string address = HeartbeatAddress(PortalOrigin(PortalSite::Main), *m_userRecord);
    if (address.empty())
        return;  // too long to send: refused rather than cut
    const std::shared_ptr<CCustomerServiceState> state = m_service;
    const std::chrono::milliseconds pause = HeartbeatPause();
    const std::uint64_t heartbeat = ++state->heartbeat;
    ++state->workers;
    if (!Platform().Workers().Start(
            [state, address, pause, heartbeat] { HeartbeatProc(state, address, pause, heartbeat); }))
        --state->workers;
}

void CVavedGame::OnVipBadgeClick()
{
    if (m_vipmsgWnd) {
        m_vipmsgWnd->ShowWindow(SW_SHOW);
        // After a failure the badge tries again, as the window's retry does.
        if (m_vipmsgWnd->GetState() == CVipmsgWnd::State::Failed)
            AskForLink(ChatRequest::Open);
        return;
    }
    if (!CSupportChatLink::HasAccountStep()) {
        ShowLookupFailed();
        return;
    }
    // The window answers the click at once; the link follows from a worker, since the plug-in
    // may keep it for seconds.
    OpenNoticeWindow();
    AskForLink(ChatRequest::Open);
}

void CVavedGame::OnVipMessage(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_VIP_SHOW:
        ShowNoticeWindow(wParam == 1);
        StartFlashing();
        break;
    case WM_VIP_NOTIFY: StartFlashing(); break;
    case WM_VIP_CLOSED:
        CloseNoticeWindow();
        m_service->flashing = false;
        m_service->heartbeatOn = false;
        m_service->linkFetched = false;
        InvalidateTitleBar();
        break;
    default: break;
    }
}

void CVavedGame::ShowNoticeWindow(bool playerAsked)
{
    if (m_vipmsgWnd) {
        if (m_vipmsgWnd->GetState() != CVipmsgWnd::State::Page)
            m_vipmsgWnd->ShowPage(m_service->ServiceLink());
        m_vipmsgWnd->ShowWindow(SW_SHOW);
        return;
    }
    // With the player's request it shows itself once its page has loaded; for a notification it
    // waits for a click on the badge.
    CreateNoticeWindow(m_service->ServiceLink(), playerAsked);
    m_vipmsgWnd->ShowWindow(SW_HIDE);
}

void CVavedGame::OpenNoticeWindow()
{
    CreateNoticeWindow(std::string(), true);
    m_vipmsgWnd->ShowWindow(SW_SHOW);
}

void CVavedGame::CreateNoticeWindow(const std::string& pageUrl, bool showWhenLoaded)
{
    m_vipmsgWnd = std::make_unique<CVipmsgWnd>(*this, pageUrl, showWhenLoaded);
    // An agent who is not online has nothing new to say: the badge stops flashing.
    m_vipmsgWnd->SetOnOffline([this] {
        m_service->flashing = false;
        InvalidateTitleBar();
    });
}

void CVavedGame::StartFlashing()
{
    if (!m_userRecord)
        return;  // nothing to fetch a link for: no record arrived in this window
    CCustomerServiceState& state = *m_service;
    state.flashing = true;
    // A new flash event ends the previous worker's flashing; this one takes over.
    const std::uint64_t event = ++state.flashEvent;
    state.flashSignalled = true;
    InvalidateRect(&m_layout.rects[kVipBadge]);
    const std::shared_ptr<CCustomerServiceState> shared = m_service;
    const std::shared_ptr<const VipUserInfo> info = m_userRecord;
    const HWND window = GetSafeHwnd();
    const FlashMessages messages{kVipFlashStep, kVipFlashEnded, kVipLookupFailed};
    ++state.workers;
    if (!Platform().Workers().Start(
            [shared, info, window, event, messages] { BadgeFlashProc(shared, info, window, event, messages); }))
        --state.workers;
}

void CVavedGame::CloseNoticeWindow()
{
    if (!m_vipmsgWnd)
        return;
    m_vipmsgWnd->SendMsg(WM_CLOSE);
    m_vipmsgWnd.reset();
}

void CVavedGame::ShowLookupFailed()
{
    AfxMessageBox(CSupportChatLink::kLookupFailed, MB_OK);
}

void CVavedGame::InvalidateTitleBar()
{
    const RECT bar{0, 0, m_clientWidth, kTitleBarHeight};
    InvalidateRect(&bar);
}

void CVavedGame::OnShowWindow(BOOL show, UINT)
{
    m_service->visible = show != FALSE;
}

void CVavedGame::StopCustomerService()
{
    CCustomerServiceState& state = *m_service;
    if (state.closed)
        return;
    // Every worker sees this and ends: none reads the window again.
    state.closed = true;
    state.flashSignalled = false;
    state.heartbeatOn = false;
    state.visible = false;
    CSupportChatLink::ClearNotifyTarget(&state);
    CloseNoticeWindow();
    m_userRecord.reset();
}

}  // namespace velmoor
