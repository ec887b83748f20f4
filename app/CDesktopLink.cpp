#include "app/CDesktopLink.h"

#include "support/TextCoding.h"
#include "system/FileContents.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <memory>

namespace velmoor {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// GNOME's file manager starts a desktop launcher only once it is marked trusted; elsewhere the
// attribute is unknown and the call fails harmlessly.
void MarkTrusted(const std::string& path)
{
    const std::unique_ptr<GFile, ObjectUnref> file(g_file_new_for_path(path.c_str()));
    GError* error = nullptr;
    if (!g_file_set_attribute_string(file.get(), "metadata::trusted", "true", G_FILE_QUERY_INFO_NONE,
                                     nullptr, &error))
        g_clear_error(&error);
}

constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kDelete = 0x7F;

bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < kFirstPrintable || byte == kDelete;
}

}  // namespace

std::string CDesktopLink::ExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::string> CDesktopLink::EscapeValue(const std::string& text)
{
    // Desktops refuse a whole entry whose values are not UTF-8 (a folder name in a legacy
    // encoding).
    if (!IsValidUtf8(text))
        return std::nullopt;
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default:
            if (IsControlByte(c))
                return std::nullopt;
            escaped += c;
        }
    }
    if (!escaped.empty() && escaped[0] == ' ')
        escaped.replace(0, 1, "\\s");
    return escaped;
}

std::optional<std::string> CDesktopLink::Text() const
{
    const auto name = EscapeValue(m_name);
    const auto exec = EscapeValue(ExecArgument(m_target));
    const auto icon = EscapeValue(m_icon);
    if (!name || !exec || !icon)
        return std::nullopt;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += "Name=" + *name + "\n";
    text += "Exec=" + *exec + "\n";
    if (!icon->empty())
        text += "Icon=" + *icon + "\n";
    text += "Terminal=false\n"
            "Categories=Game;\n";
    return text;
}

bool CDesktopLink::Save(const std::string& path, bool trusted) const
{
    const auto text = Text();
    if (!text || !WriteFileAtomically(path, *text) || ::chmod(path.c_str(), 0755) != 0)
        return false;
    if (trusted)
        MarkTrusted(path);
    return true;
}

}  // namespace velmoor
