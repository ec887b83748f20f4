#pragma once
#include <memory>

#include <cairo.h>

#include "platform/CDialog.h"
#include "support/CSkinFont.h"
#include "support/CSkinImage.h"
#include "ui/launcher/CHotKeyEdit.h"

namespace velmoor {

// Shown when the chosen boss key cannot be registered (another program holds it).
inline constexpr const char* kHotKeyFailed = "注册热键失败";

// The boss-key dialog: a skinned modal dialog of 355 × 169 with a hot-key field that takes the
// new boss key. Enter is OK, Escape cancels and Tab keeps the focus on the field, as in every
// dialog; every other key goes to the field, which takes only keys that can serve as a global
// key. OK registers the new key on the launcher in place of the old one and ends the dialog;
// when the key is taken the failure is shown and the dialog stays open with the old key still
// in force.
class CBosskey : public CDialog {
public:
    static constexpr UINT kTemplateId = 126;
    static constexpr UINT kHotKeyFieldId = 127;
    static constexpr int kWidth = 355;
    static constexpr int kHeight = 169;

    // `parent`: the window the dialog is run over (its owner in DoModal).
    explicit CBosskey(CWnd* parent);
    ~CBosskey() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    const CHotKeyEdit& HotKeyField() const { return m_hotKeyField; }
    int CloseHover() const { return m_closeHover; }
    int OkHover() const { return m_okHover; }
    bool UsesFallbackFont() const { return m_fallback; }
    const RECT& CloseRect() const { return m_closeRect; }
    const RECT& OkRect() const { return m_okRect; }

    static constexpr RECT kHotKeyFieldRect{134, 72, 225, 94};

protected:
    // Escape and a close request cancel as in every dialog; Escape with modifiers is a key
    // combination for the field.
    CloseKeys CloseKeyRules() const override { return {KeyRule::Close, KeyRule::Close, true}; }
    BOOL OnInitDialog() override;
    void OnClose() override { OnCancel(); }
    void OnDestroy() override;
    void OnPaint(cairo_t* cr) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    // Template 126: 316 × 185 dialog units in "MS Shell Dlg" 8 pt.
    SIZE TemplateSize() const override { return {474, 301}; }
    // Whether the skin's preferred font family is there (the font falls back to "宋体" if not).
    virtual bool PreferredFamilyInstalled() const { return IsPreferredSkinFamilyInstalled(); }

private:
    void ChangeBossKey();

    RECT m_closeRect{};
    RECT m_okRect{};
    int m_closeHover = 0;
    int m_okHover = 0;
    CSkinImage m_closeImage;
    CSkinImage m_okImage;
    CSkinImage m_background;
    std::unique_ptr<CSkinFont> m_textFont;
    bool m_fallback = false;
    CHotKeyEdit m_hotKeyField;
};

// Runs the boss-key dialog modally over `owner` (the game window's boss-key button; null: over
// the launcher). The new key takes effect at once and is saved when the launcher really closes.
// Returns the dialog's result (IDOK, IDCANCEL; -1 when it could not be shown).
int RunBossKeyDialog(CWnd* owner);

}  // namespace velmoor
