#include "app/CUninstallList.h"

#include "support/DecimalText.h"
#include "system/FileContents.h"

#include <pugixml.hpp>

#include <string_view>

namespace velmoor {

namespace {

bool IsDecimal(std::string_view text)
{
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= start || text.size() > 10)
        return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Writes the document with every carriage return as a character reference: a reader turns a
// literal one into a line feed, as XML wants, which would change a text holding one. The
// writer puts none of its own into the document, so each comes from a text.
class CarriageReturnEscaper : public pugi::xml_writer {
public:
    explicit CarriageReturnEscaper(std::string& out) : m_out(out) {}

    void write(const void* data, std::size_t size) override
    {
        const std::string_view chunk(static_cast<const char*>(data), size);
        for (const char c : chunk) {
            if (c == '\r')
                m_out += "&#13;";
            else
                m_out += c;
        }
    }

private:
    std::string& m_out;
};

// The parser's defaults, keeping an element's text that is only white space (such as a name of
// spaces); white space between elements is still dropped.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

}  // namespace

bool CUninstallList::Add(const std::string& text, int type)
{
    if (text.empty() || text.find('\0') != std::string::npos)
        return false;
    m_items.push_back({text, type});
    return true;
}

bool CUninstallList::Save(const std::string& path) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("unist");
    if (!root)
        return false;
    for (const __UNISTINFO& item : m_items) {
        pugi::xml_node node = root.append_child("Node");
        node.append_child("Name").text().set(item.text.c_str());
        node.append_child("Type").text().set(std::to_string(item.type).c_str());
    }
    std::string text;
    CarriageReturnEscaper writer(text);
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return WriteFileAtomically(path, text);
}

bool CUninstallList::Load(const std::string& path)
{
    m_items.clear();
    std::string text;
    if (ReadWholeFile(path, text) != ReadResult::Ok)
        return false;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8))
        return false;
    const pugi::xml_node root = document.child("unist");
    if (!root)
        return false;
    for (const pugi::xml_node node : root.children("Node")) {
        const std::string name = node.child("Name").text().get();
        const std::string type = node.child("Type").text().get();
        if (!name.empty() && IsDecimal(type))
            m_items.push_back({name, ParseLeadingInt(type)});
    }
    return true;
}

}  // namespace velmoor
