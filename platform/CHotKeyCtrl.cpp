/*
 * Turns key presses into the hot-key field's stored key and names that key for display. OnKeyDown
 * maps the held MOD_ modifiers to HOTKEYF_ flags and filters the combination through
 * IsAcceptedHotKey. It then adds the extended flag for navigation-block codes and stores the
 * result with SetHotKey, which asks the parent to repaint the field's rectangle. KeyNameOf names
 * letters, digits, F-keys and keypad digits by rule and the rest from kKeyNames.
 */
#include "platform/CHotKeyCtrl.h"

#include "platform/CWnd.h"

namespace velmoor {

namespace {

constexpr const char* kNoKeyText = "无";
constexpr const char* kNameSeparator = " + ";

struct KeyName {
    UINT virtualKey;
    const char* name;
    const char* extendedName;  // the navigation block's name of a keypad code; null: same
};

// Names of the keys whose name is not their character, as a PC keyboard's layout gives them.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "Backspace", nullptr},  {VK_TAB, "Tab", nullptr},          {VK_RETURN, "Enter", "Num Enter"},
    {VK_ESCAPE, "Esc", nullptr},      {VK_SPACE, "Space", nullptr},      {0x13, "Pause", nullptr},
    {0x14, "Caps Lock", nullptr},     {0x21, "Num 9", "Page Up"},        {0x22, "Num 3", "Page Down"},
    {0x23, "Num 1", "End"},           {0x24, "Num 7", "Home"},           {VK_LEFT, "Num 4", "Left"},
    {VK_UP, "Num 8", "Up"},           {VK_RIGHT, "Num 6", "Right"},      {VK_DOWN, "Num 2", "Down"},
    {0x2C, "Sys Req", "Prnt Scrn"},   {0x2D, "Num 0", "Insert"},         {VK_DELETE, "Num Del", "Delete"},
    {0x6A, "Num *", nullptr},         {0x6B, "Num +", nullptr},          {0x6D, "Num -", nullptr},
    {0x6E, "Num Del", nullptr},       {0x6F, "Num /", nullptr},          {0x90, "Num Lock", nullptr},
    {0x91, "Scroll Lock", nullptr},   {0xBA, ";", nullptr},              {0xBB, "=", nullptr},
    {0xBC, ",", nullptr},             {0xBD, "-", nullptr},              {0xBE, ".", nullptr},
    {0xBF, "/", nullptr},             {0xC0, "`", nullptr},              {0xDB, "[", nullptr},
    {0xDC, "\\", nullptr},            {0xDD, "]", nullptr},              {0xDE, "'", nullptr},
};

// Keys of the navigation block: the field marks them extended, so they are named as such and
// not as the keypad keys with the same codes.
bool IsExtendedKey(UINT vk)
{
    return (vk >= 0x21 && vk <= 0x28) || vk == 0x2C || vk == 0x2D || vk == VK_DELETE || vk == 0x6F;
}

bool IsModifierKey(UINT vk)
{
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

std::string KeyNameOf(UINT vk, bool extended)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, static_cast<char>(vk));
    // The range covers F1 to F24; VK_F1 + 9, for example, is named "F10".
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return "F" + std::to_string(vk - VK_F1 + 1);
    if (vk >= 0x60 && vk <= 0x69)
        return "Num " + std::to_string(vk - 0x60);
    for (const KeyName& k : kKeyNames) {
        if (k.virtualKey == vk)
            return extended && k.extendedName ? k.extendedName : k.name;
    }
    // An empty name marks a code no rule or entry covers, and both IsAcceptedHotKey and HotKeyName
    // refuse such codes.
    return {};
}

// The function keys a global key may be without a modifier: the ones every keyboard has.
constexpr UINT kLastPlainFunctionKey = VK_F1 + 11;

}  // namespace

bool IsAcceptedHotKey(UINT virtualKey, UINT flags)
{
    // Codes above 0xFF are refused because SetHotKey keeps only the low byte. The name is looked
    // up without the extended flag, and every entry has a plain name.
    if (virtualKey == 0 || virtualKey > 0xFF || IsModifierKey(virtualKey) || KeyNameOf(virtualKey, false).empty())
        return false;
    // F1 to F12 pass with any flags, Shift alone included; F13 and above need Ctrl or Alt like
    // other keys.
    if (virtualKey >= VK_F1 && virtualKey <= kLastPlainFunctionKey)
        return true;
    // Shift alone is not enough: a grabbed Shift+A would take every typed capital A.
    return (flags & (HOTKEYF_CONTROL | HOTKEYF_ALT)) != 0;
}

std::string HotKeyName(UINT virtualKey, UINT modifiers)
{
    const std::string key = KeyNameOf(virtualKey, (modifiers & HOTKEYF_EXT) != 0);
    if (virtualKey == 0 || key.empty())
        return {};
    std::string name;
    if (modifiers & HOTKEYF_CONTROL)
        name += std::string("Ctrl") + kNameSeparator;
    if (modifiers & HOTKEYF_SHIFT)
        name += std::string("Shift") + kNameSeparator;
    if (modifiers & HOTKEYF_ALT)
        name += std::string("Alt") + kNameSeparator;
    return name + key;
}

BOOL CHotKeyCtrl::Create(DWORD, const RECT& rect, CWnd* parent, UINT id)
{
    if (parent == nullptr || !parent->IsWindow())
        return FALSE;
    m_parent = parent;
    m_rect = rect;
    m_id = id;
    return TRUE;
}

void CHotKeyCtrl::SetHotKey(UINT virtualKey, UINT modifiers)
{
    // Clearing the key also clears the modifiers, so GetHotKey answers 0 and 0 for an empty field.
    m_virtualKey = virtualKey & 0xFF;
    m_modifiers = virtualKey == 0 ? 0 : modifiers & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT);
    Changed();
}

void CHotKeyCtrl::GetHotKey(UINT& virtualKey, UINT& modifiers) const
{
    virtualKey = m_virtualKey;
    modifiers = m_modifiers;
}

std::string CHotKeyCtrl::GetHotKeyName() const
{
    return HotKeyName(m_virtualKey, m_modifiers);
}

std::string CHotKeyCtrl::DisplayText() const
{
    const std::string name = GetHotKeyName();
    return name.empty() ? kNoKeyText : name;
}

void CHotKeyCtrl::OnKeyDown(UINT virtualKey, UINT heldModifiers)
{
    // Backspace and Delete clear the field only with no modifier held, so Ctrl+Delete goes on to
    // be checked as a key.
    if (heldModifiers == 0 && (virtualKey == VK_BACK || virtualKey == VK_DELETE)) {
        SetHotKey(0, 0);
        return;
    }
    UINT flags = 0;
    if (heldModifiers & MOD_SHIFT)
        flags |= HOTKEYF_SHIFT;
    if (heldModifiers & MOD_CONTROL)
        flags |= HOTKEYF_CONTROL;
    if (heldModifiers & MOD_ALT)
        flags |= HOTKEYF_ALT;
    // A refused key leaves the field's key, and so its name, as they were.
    if (!IsAcceptedHotKey(virtualKey, flags))
        return;
    // The check looks only at Ctrl and Alt, so the extended flag is added after it; the flag makes
    // HotKeyName pick the navigation name.
    if (IsExtendedKey(virtualKey))
        flags |= HOTKEYF_EXT;
    SetHotKey(virtualKey, flags);
}

void CHotKeyCtrl::Changed()
{
    // Without a live parent window the change is stored, but nothing repaints.
    if (m_parent != nullptr && m_parent->IsWindow())
        m_parent->InvalidateRect(&m_rect);
}

}  // namespace velmoor
