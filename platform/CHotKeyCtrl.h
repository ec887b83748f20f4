#pragma once
#include <string>

#include "platform/WinTypes.h"

namespace velmoor {

class CWnd;

// The hot-key entry field: a field inside its parent window that takes the key combination the
// user presses (a key with Ctrl, Shift and Alt) when it can serve as a global key
// (IsAcceptedHotKey) and names it as the framework's control does ("F10", "Ctrl + Shift + A").
// It has no window of its own: the parent hands it the keys it receives and paints it; the
// field asks the parent to repaint its rectangle when it changes.
class CHotKeyCtrl {
public:
    CHotKeyCtrl() = default;
    virtual ~CHotKeyCtrl() = default;
    CHotKeyCtrl(const CHotKeyCtrl&) = delete;
    CHotKeyCtrl& operator=(const CHotKeyCtrl&) = delete;

    // `rect` in the parent's client coordinates.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    bool IsCreated() const { return m_parent != nullptr; }
    const RECT& Rect() const { return m_rect; }
    UINT GetDlgCtrlID() const { return m_id; }

    // A virtual-key code and HOTKEYF_ flags; code 0 is an empty field.
    void SetHotKey(UINT virtualKey, UINT modifiers);
    void GetHotKey(UINT& virtualKey, UINT& modifiers) const;
    // The name of the field's key; "" when it is empty.
    std::string GetHotKeyName() const;
    // What the field shows: the name, or "无" when it is empty.
    std::string DisplayText() const;

    // A key pressed while the field has the focus, with the MOD_ modifiers held. Backspace or
    // Delete alone empty the field; a combination IsAcceptedHotKey takes becomes the field's
    // key; anything else (modifier keys alone among them) leaves the field as it is.
    void OnKeyDown(UINT virtualKey, UINT heldModifiers);

private:
    void Changed();

    CWnd* m_parent = nullptr;
    RECT m_rect{};
    UINT m_id = 0;
    UINT m_virtualKey = 0;
    UINT m_modifiers = 0;
};

// Whether the field takes `virtualKey` pressed with the HOTKEYF_ `flags` as a key that is grabbed
// for the whole desktop: a key the field can name (not a modifier key alone) that is F1-F12,
// with or without modifiers, or any other key held with Ctrl or Alt. Plain letters, digits,
// Space, Enter, punctuation and their Shift forms are refused: grabbed globally they would be
// taken from every program's typing.
bool IsAcceptedHotKey(UINT virtualKey, UINT flags);

// The framework control's name of a key combination: "Ctrl", "Shift", "Alt" in that order, each
// followed by " + ", then the key's name on a PC keyboard ("A", "F10", "Space", "Num 7", "Home").
// "" for code 0 or a key without a name.
std::string HotKeyName(UINT virtualKey, UINT modifiers);

}  // namespace velmoor
