#pragma once
#include <memory>

#include <cairo.h>

#include "platform/CDialog.h"
#include "support/CSkinFont.h"
#include "support/CSkinImage.h"

namespace velmoor {

// Shown when the login start could not be registered or removed as chosen.
inline constexpr const char* kAutoStartFailed = "开机自动启动设置失败";

// The settings dialog: a skinned modal dialog of 340 × 200 in which the player chooses what the
// launcher's close button does ("直接退出" or "最小化到托盘") and whether the program starts at
// login. Everything in it is drawn from images and hit-tested by rectangle. The auto-start box
// opens ticked only when the login entry exists (so it is clear at first use). OK (or Enter)
// writes `CloseType` and `AutoStart` into the launcher, which then creates or removes the entry
// to match; Cancel, the close box, Escape and a close request write nothing.
class CMessage : public CDialog {
public:
    static constexpr UINT kTemplateId = 126;
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 200;

    CMessage();
    ~CMessage() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // What the dialog shows now (0 or 1 each).
    int ExitSelected() const { return m_exitSelected; }
    int TraySelected() const { return m_traySelected; }
    int AutoStartSet() const { return m_autoStartSet; }
    int CloseState() const { return m_closeState; }
    int OkState() const { return m_okState; }
    int CancelState() const { return m_cancelState; }
    bool UsesFallbackFont() const { return m_fallback; }

    // The layout, in client pixels.
    static constexpr RECT kTitleBand{0, 0, kWidth, 30};
    static constexpr RECT kCloseBox{kWidth - 25, 12, kWidth - 15, 22};
    static constexpr RECT kExitBox{42, 67, 54, 79};
    static constexpr RECT kTrayBox{42, 87, 54, 99};
    static constexpr RECT kAutoStartBox{42, 137, 54, 149};
    static constexpr RECT kOkButton{kWidth - 200, kHeight - 35, kWidth - 130, kHeight - 11};
    static constexpr RECT kCancelButton{kOkButton.right + 10, kOkButton.top, kOkButton.right + 10 + (kOkButton.right - kOkButton.left),
                                        kOkButton.bottom};

protected:
    // Escape, and a close request (which arrives as Alt+F4), cancel: the launcher behind must not
    // take them for its own exit prompt.
    CloseKeys CloseKeyRules() const override { return {KeyRule::Close, KeyRule::Close}; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClose() override { OnCancel(); }
    void OnDestroy() override;
    void OnPaint(cairo_t* cr) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    // Template 126: 316 × 185 dialog units in "MS Shell Dlg" 8 pt.
    SIZE TemplateSize() const override { return {474, 301}; }
    DWORD TemplateStyle() const override { return WS_POPUP | WS_SYSMENU; }
    // Whether the skin's preferred font family is there (the fonts fall back to "宋体" if not).
    virtual bool PreferredFamilyInstalled() const { return IsPreferredSkinFamilyInstalled(); }

private:
    void LoadImages();
    void ReadInitialValues();
    void CreateFonts();
    void DrawFrame(cairo_t* cr) const;
    void DrawLabels(cairo_t* cr) const;
    void SetHovered(int& state, const RECT& rect);
    void SwapOptions();

    CSkinImage m_background;
    CSkinImage m_closeImage;
    CSkinImage m_boxImage;
    CSkinImage m_okImage;
    CSkinImage m_cancelImage;
    std::unique_ptr<CSkinFont> m_textFont;
    std::unique_ptr<CSkinFont> m_titleFont;
    bool m_fallback = false;
    int m_closeState = 0;
    int m_okState = 0;
    int m_cancelState = 0;
    int m_exitSelected = 0;
    int m_traySelected = 1;
    int m_autoStartSet = 0;
};

}  // namespace velmoor
