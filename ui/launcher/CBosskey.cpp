#include "ui/launcher/CBosskey.h"

#include "platform/MessageBox.h"
#include "support/SkinDraw.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/DialogSkin.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor {

namespace {

constexpr int IDB_BOSSKEY_CLOSE = 127;
constexpr int IDB_BOSSKEY_OK = 129;
constexpr int IDB_BOSSKEY_BACKGROUND = 130;

constexpr int kTextSize = 12;
constexpr std::uint32_t kPromptColour = 0xFFFFFFFF;
// Between the background's diamond (which ends at x 39) and the field's slot (which starts at
// x 131), with a few pixels to spare on either side for both font families.
constexpr RECT kPromptRect{44, 73, 44 + 84, 73 + 20};
// The prompt sits one pixel lower with the fallback family.
constexpr int kFallbackPromptDrop = 1;
constexpr DWORD kHotKeyFieldStyle = 0x50010008;  // child, visible, tab stop
constexpr DWORD kNoBossKey = 0xFFFFFFFF;
constexpr const char* kNoBossKeyName = "无";

RECT Offset(RECT r, int dy)
{
    r.top += dy;
    r.bottom += dy;
    return r;
}

}  // namespace

CBosskey::CBosskey(CWnd*) : CDialog(kTemplateId) {}

CBosskey::~CBosskey() = default;

BOOL CBosskey::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadPngImage(IDB_BOSSKEY_BACKGROUND, m_background);
    LoadPngImage(IDB_BOSSKEY_OK, m_okImage);
    LoadPngImage(IDB_BOSSKEY_CLOSE, m_closeImage);
    m_closeRect = {kWidth - 11, 0, kWidth, 11};
    m_okRect = {kWidth - 116, 73, kWidth - 56, 94};
    RECT r{};
    GetWindowRect(r);
    MoveWindow(r.left, r.top, kWidth, kHeight, FALSE);
    m_hotKeyField.Create(kHotKeyFieldStyle, kHotKeyFieldRect, this, kHotKeyFieldId);
    // No boss key (all bits set) shows as an empty field, not as a key made of the set bits.
    const DWORD hotKey = g_pMainWnd != nullptr ? g_pMainWnd->HotKey : kNoBossKey;
    if (hotKey != kNoBossKey)
        m_hotKeyField.SetHotKey(hotKey & 0xFF, (hotKey >> 16) & 0xFF);
    const bool preferred = PreferredFamilyInstalled();
    m_textFont = CreateSkinFont(kTextSize, FontStyle::Regular, preferred);
    m_fallback = m_textFont->IsFallback();
    SetWindowTitle("老板键");
    CenterOverOwner(*this);
    return TRUE;
}

void CBosskey::OnDestroy()
{
    m_closeImage.Reset();
    m_okImage.Reset();
    m_background.Reset();
    m_textFont.reset();
}

BOOL CBosskey::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return CWnd::PreTranslateMessage(msg);
    UINT modifiers = Platform().KeyModifiers();
    if (msg->message == WM_SYSKEYDOWN)
        modifiers |= MOD_ALT;
    const UINT key = static_cast<UINT>(msg->wParam);
    // Enter and Tab work as in every dialog (Escape too, by the close-key rules); the field
    // takes the other keys.
    if (modifiers == 0 && key == VK_RETURN) {
        ChangeBossKey();
        return TRUE;
    }
    // The field is the dialog's only stop for the focus, so Tab (or Shift+Tab) keeps it there.
    if (key == VK_TAB && (modifiers & ~MOD_SHIFT) == 0)
        return TRUE;
    m_hotKeyField.OnKeyDown(key, modifiers);
    return TRUE;
}

void CBosskey::OnPaint(cairo_t* cr)
{
    if (m_textFont == nullptr)
        return;
    DrawImagePart(cr, m_background, {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight});
    DrawStackedFrame(cr, m_okImage, m_okRect, m_okHover);
    DrawStackedFrame(cr, m_closeImage, m_closeRect, m_closeHover);
    DrawLayoutString(cr, "请输入老板键:", *m_textFont, Offset(kPromptRect, m_fallback ? kFallbackPromptDrop : 0),
                     kPromptColour);
    m_hotKeyField.Draw(cr);
}

void CBosskey::OnMouseMove(UINT, POINT point)
{
    if (PtInRect(m_closeRect, point)) {
        if (m_closeHover)
            return;
        m_closeHover = 1;
        m_okHover = 0;
    } else if (PtInRect(m_okRect, point)) {
        if (m_okHover)
            return;
        m_okHover = 1;
        m_closeHover = 0;
    } else {
        m_closeHover = 0;
        m_okHover = 0;
    }
    InvalidateRect(&m_closeRect);
    InvalidateRect(&m_okRect);
}

void CBosskey::OnLButtonDown(UINT, POINT point)
{
    // The field takes its own clicks, as a child window would.
    if (PtInRect(m_closeRect, point) || PtInRect(m_okRect, point) || PtInRect(kHotKeyFieldRect, point))
        return;
    SendMsg(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

void CBosskey::OnLButtonUp(UINT, POINT point)
{
    if (PtInRect(m_closeRect, point)) {
        if (m_closeHover)
            OnCancel();
        return;
    }
    if (PtInRect(m_okRect, point))
        ChangeBossKey();
}

void CBosskey::ChangeBossKey()
{
    CMainWnd* launcher = g_pMainWnd;
    if (launcher == nullptr) {
        OnOK();
        return;
    }
    UINT code = 0;
    UINT flags = 0;
    m_hotKeyField.GetHotKey(code, flags);
    // An empty field is no boss key, stored as such, rather than a key without a code.
    const DWORD chosen = code == 0 ? kNoBossKey : flags * 65536 + code;
    const DWORD old = launcher->HotKey;
    if (chosen == old) {
        OnOK();
        return;
    }
    const HWND target = launcher->GetSafeHwnd();
    Platform().UnregisterHotKey(target, HOTKEY_ID_BOSS);
    if (chosen != kNoBossKey && !Platform().RegisterHotKey(target, HOTKEY_ID_BOSS, HotKeyModifiers(chosen), code)) {
        // The old key stays the boss key, in force, until a free one is chosen.
        if (old != kNoBossKey)
            Platform().RegisterHotKey(target, HOTKEY_ID_BOSS, HotKeyModifiers(old), old & 0xFFFF);
        AfxMessageBox(kHotKeyFailed, MB_OK);
        return;
    }
    launcher->HotKey = chosen;
    launcher->HotKeyName = chosen == kNoBossKey ? kNoBossKeyName : m_hotKeyField.GetHotKeyName();
    OnOK();
}

int RunBossKeyDialog(CWnd* owner)
{
    CWnd* over = owner != nullptr ? owner : g_pMainWnd;
    CBosskey dialog(over);
    return dialog.DoModal(over != nullptr ? over->GetSafeHwnd() : kNoWindow);
}

}  // namespace velmoor
