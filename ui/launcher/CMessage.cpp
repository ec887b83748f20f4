/*
 * Implements the settings dialog's behaviour. OnInitDialog loads the five skin images, reads the
 * starting choices from the launcher through g_pMainWnd and from the login entry, resizes the
 * window to kWidth × kHeight and then builds the fonts. OnPaint draws everything from those images
 * and fonts, and draws nothing while the text font is missing. The mouse handlers keep three hover
 * states (close, OK and Cancel) and three option flags. OnOK copies the chosen close behaviour and
 * auto-start flag back into the launcher before ending the dialog.
 */
#include "ui/launcher/CMessage.h"

#include "app/CAutoStartEntry.h"
#include "support/SkinDraw.h"
#include "ui/launcher/CMainWnd.h"
#include "ui/launcher/DialogSkin.h"

namespace velmoor {

namespace {

constexpr int IDB_SETTINGS_BACKGROUND = 141;
constexpr int IDB_SETTINGS_CLOSE = 139;
constexpr int IDB_SETTINGS_BOX = 138;
constexpr int IDB_SETTINGS_OK = 140;
constexpr int IDB_SETTINGS_CANCEL = 137;

constexpr int kTextSize = 12;
constexpr int kTitleSize = 13;
// The option labels sit this much lower with the fallback family, which draws taller.
constexpr int kFallbackLabelDrop = 2;

constexpr std::uint32_t kTitleColour = 0xFFFFFFFF;
constexpr std::uint32_t kLabelColour = 0xFF3A3F36;
constexpr std::uint32_t kBodyColour = 0xFFFAFAFA;
constexpr std::uint32_t kSeparatorColour = 0xFFE0E7EA;

// Values of the launcher's CloseType. Any other value, including the default 0, reads as the tray
// option in ReadInitialValues.
constexpr int kCloseTypeTray = 1;
constexpr int kCloseTypeExit = 2;

constexpr int kLabelWidth = 200;
constexpr int kLabelHeight = 20;
constexpr int kSeparatorY = 108;
constexpr int kSeparatorInset = 10;
constexpr int kFrameTitleHeight = 33;
constexpr int kFrameRightPart = 190;  // the title band's right piece, drawn unstretched

// A piece of the background: source (x, y, width, height) drawn into destination (x, y, width, height).
struct FramePiece {
    RECT source{};
    RECT target{};
};

// Converts an x, y, width, height box into left, top, right, bottom; for example, XYWH(2, 33, 338,
// 165) gives {2, 33, 340, 198}.
RECT XYWH(int x, int y, int w, int h)
{
    return {x, y, x + w, y + h};
}

}  // namespace

CMessage::CMessage() : CDialog(kTemplateId) {}

CMessage::~CMessage() = default;

BOOL CMessage::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadImages();
    ReadInitialValues();
    RECT r{};
    GetWindowRect(r);
    MoveWindow(r.left, r.top, kWidth, kHeight, FALSE);
    CreateFonts();
    SetWindowTitle("提示");
    CenterOverOwner(*this);
    return TRUE;
}

void CMessage::LoadImages()
{
    LoadPngImage(IDB_SETTINGS_BACKGROUND, m_background);
    LoadPngImage(IDB_SETTINGS_CLOSE, m_closeImage);
    LoadPngImage(IDB_SETTINGS_BOX, m_boxImage);
    LoadPngImage(IDB_SETTINGS_OK, m_okImage);
    LoadPngImage(IDB_SETTINGS_CANCEL, m_cancelImage);
}

void CMessage::ReadInitialValues()
{
    // Without a launcher the close type counts as 0, so the tray option starts ticked.
    const int closeType = g_pMainWnd ? g_pMainWnd->CloseType : 0;
    m_exitSelected = closeType == kCloseTypeExit ? 1 : 0;
    // Keeps the two options exclusive: exactly one of them is 1.
    m_traySelected = 1 - m_exitSelected;
    // The box shows what happens at the next login: ticked only while the login entry is there,
    // so the first OK never registers a start the user did not choose.
    m_autoStartSet = CAutoStartEntry::FromEnvironment().IsEnabled() ? 1 : 0;
}

void CMessage::CreateFonts()
{
    const bool preferred = PreferredFamilyInstalled();
    m_textFont = CreateSkinFont(kTextSize, FontStyle::Regular, preferred);
    m_titleFont = CreateSkinFont(kTitleSize, FontStyle::Regular, preferred);
    // The flag comes from the created font itself rather than from `preferred`, so the label drop
    // follows the family actually in use.
    m_fallback = m_textFont->IsFallback();
}

void CMessage::OnDestroy()
{
    m_background.Reset();
    m_closeImage.Reset();
    m_boxImage.Reset();
    m_okImage.Reset();
    m_cancelImage.Reset();
    m_textFont.reset();
    m_titleFont.reset();
}

void CMessage::OnOK()
{
    // Without a launcher, OK only closes the dialog; the launcher is the one that applies these
    // values.
    if (g_pMainWnd != nullptr) {
        g_pMainWnd->CloseType = m_traySelected ? kCloseTypeTray : kCloseTypeExit;
        g_pMainWnd->AutoStart = m_autoStartSet ? 1 : 0;
    }
    CDialog::OnOK();
}

BOOL CMessage::PreTranslateMessage(MSG* msg)
{
    // Enter is caught before the dialog's own key handling, so it confirms just as a click on OK
    // does.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        OnOK();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CMessage::DrawFrame(cairo_t* cr) const
{
    const int w = kWidth;
    const int h = kHeight;
    // At 340 pixels wide, the left title piece fills 340 - 190 = 150 pixels, its own width, and
    // the right 190 pixels stay unstretched. The 10-pixel side strips stretch to 198 and 168
    // pixels, and the 1 × 2 bottom piece stretches across 338 pixels.
    const FramePiece pieces[] = {
        {XYWH(0, 0, 150, kFrameTitleHeight), XYWH(0, 0, w - kFrameRightPart, kFrameTitleHeight)},
        {XYWH(150, 0, kFrameRightPart, kFrameTitleHeight), XYWH(w - kFrameRightPart, 0, kFrameRightPart, kFrameTitleHeight)},
        {XYWH(0, 33, 2, 10), XYWH(0, 33, 2, h - 2)},
        {XYWH(338, 33, 2, 10), XYWH(w - 2, 33, 2, h - 32)},
        {XYWH(2, 186, 1, 2), XYWH(2, h - 2, w - 2, 2)},
    };
    for (const FramePiece& piece : pieces)
        DrawImagePart(cr, m_background, piece.target, piece.source);
    // Fills the body inside the border, from (2, 33) to (340, 198).
    FillSolid(cr, XYWH(2, 33, w - 2, h - 35), kBodyColour);
}

void CMessage::DrawLabels(cairo_t* cr) const
{
    // With the fallback font, only the three labels beside the tick boxes drop 2 pixels; the two
    // headings keep their place.
    const int f = m_fallback ? kFallbackLabelDrop : 0;
    struct Label {
        const char* text;
        POINT at{};
    };
    const Label labels[] = {
        {"点击关闭按钮：", {40, 44}},   {"直接退出", {60, 64 + f}}, {"最小化到托盘", {60, 84 + f}},
        {"启动设置：", {40, 115}},      {"开机自动启动客户端", {60, 134 + f}},
    };
    for (const Label& label : labels)
        DrawLayoutString(cr, label.text, *m_textFont, XYWH(label.at.x, label.at.y, kLabelWidth, kLabelHeight), kLabelColour);
}

void CMessage::OnPaint(cairo_t* cr)
{
    if (m_textFont == nullptr)
        return;
    cairo_save(cr);
    DrawFrame(cr);
    DrawStackedFrame(cr, m_closeImage, kCloseBox, m_closeState);
    DrawString(cr, "提示", *m_titleFont, {30, 5}, kTitleColour);
    DrawSideFrame(cr, m_boxImage, kExitBox, m_exitSelected);
    DrawSideFrame(cr, m_boxImage, kTrayBox, m_traySelected);
    DrawSideFrame(cr, m_boxImage, kAutoStartBox, m_autoStartSet);
    DrawLabels(cr);
    // A one-pixel line along the middle of pixel row kSeparatorY.
    cairo_set_source_rgba(cr, ((kSeparatorColour >> 16) & 0xFF) / 255.0, ((kSeparatorColour >> 8) & 0xFF) / 255.0,
                          (kSeparatorColour & 0xFF) / 255.0, 1.0);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, kSeparatorInset, kSeparatorY + 0.5);
    cairo_line_to(cr, kWidth - kSeparatorInset, kSeparatorY + 0.5);
    cairo_stroke(cr);
    DrawStackedFrame(cr, m_okImage, kOkButton, m_okState);
    DrawStackedFrame(cr, m_cancelImage, kCancelButton, m_cancelState);
    cairo_restore(cr);
}

void CMessage::SetHovered(int& state, const RECT& rect)
{
    // Only the change from unlit to lit repaints, so repeated moves over the same button cause no
    // redraws.
    if (state != 0)
        return;
    state = 1;
    InvalidateRect(&rect);
}

void CMessage::OnMouseMove(UINT, POINT point)
{
    // Entering a button lights it; the others keep their state until the mouse leaves them all.
    if (PtInRect(kCloseBox, point)) {
        SetHovered(m_closeState, kCloseBox);
    } else if (PtInRect(kOkButton, point)) {
        SetHovered(m_okState, kOkButton);
    } else if (PtInRect(kCancelButton, point)) {
        SetHovered(m_cancelState, kCancelButton);
    } else {
        // Each move outside all three buttons clears and repaints all three rectangles, whether or
        // not any was lit.
        m_closeState = m_okState = m_cancelState = 0;
        InvalidateRect(&kCloseBox);
        InvalidateRect(&kOkButton);
        InvalidateRect(&kCancelButton);
    }
}

void CMessage::OnLButtonDown(UINT, POINT point)
{
    // A press on any button or tick box returns here, so it cannot start a drag. Only a press
    // elsewhere in the top 30-pixel band moves the window.
    for (const RECT& r : {kCloseBox, kOkButton, kCancelButton, kExitBox, kTrayBox, kAutoStartBox}) {
        if (PtInRect(r, point))
            return;
    }
    if (PtInRect(kTitleBand, point))
        SendMsg(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

void CMessage::SwapOptions()
{
    // Either box flips the pair, so a click on the box already ticked also moves the tick to the
    // other one.
    m_exitSelected = 1 - m_exitSelected;
    m_traySelected = 1 - m_exitSelected;
    InvalidateRect(&kExitBox);
    InvalidateRect(&kTrayBox);
}

void CMessage::OnLButtonUp(UINT, POINT point)
{
    if (PtInRect(kCloseBox, point)) {
        // Close and Cancel act only when lit by an earlier mouse move; OK acts on any release over
        // it.
        if (m_closeState)
            OnCancel();
    } else if (PtInRect(kOkButton, point)) {
        OnOK();
    } else if (PtInRect(kCancelButton, point)) {
        if (m_cancelState)
            OnCancel();
    } else if (PtInRect(kExitBox, point) || PtInRect(kTrayBox, point)) {
        SwapOptions();
    } else if (PtInRect(kAutoStartBox, point)) {
        // Toggles between 0 and 1; nothing is written until OK.
        m_autoStartSet = 1 - m_autoStartSet;
        InvalidateRect(&kAutoStartBox);
    }
}

}  // namespace velmoor
