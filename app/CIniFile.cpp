/*
 * Reads and edits INI-style files without disturbing the lines it does not change. Every operation
 * loads the whole file into an IniDocument, whose lines are views into its text. Locate finds the
 * first matching section and key, Render rebuilds the text with one key set or added, and
 * WithoutSection drops whole sections. Writes go through WriteFileAtomically, after checks that
 * refuse any name or value that would break the line format before the file is even read.
 */
#include "app/CIniFile.h"

#include "support/DecimalText.h"
#include "support/TextCoding.h"
#include "support/TextUtils.h"
#include "system/FileContents.h"
#include "system/FileEntries.h"

#include <vector>

namespace velmoor {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of the file as views into its text: the line without its ending, and the ending
// ("\n", "\r\n" or "" for a last line without one).
struct IniLine {
    std::string_view text;
    std::string_view ending;
};

// A file's text split into lines. Views point into `text`, which the document owns and never
// changes, so a line costs two views however long it is.
struct IniDocument {
    IniDocument() = default;
    // Copying is forbidden because the lines are views into `text`; a copy's views would still
    // point into the original's buffer.
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    std::string text;
    bool hasBom = false;
    std::vector<IniLine> lines;

    // Returns the ending of the first line that has one, so added lines match the file's style; an
    // empty file, or one whose only line is unterminated, gets "\n".
    std::string_view LineEnding() const
    {
        for (const IniLine& line : lines) {
            if (!line.ending.empty())
                return line.ending;
        }
        return "\n";
    }
};

void SplitLines(IniDocument& doc)
{
    std::string_view rest = doc.text;
    // The mark is stripped before splitting so the first line's text starts after it; hasBom lets
    // writers put it back.
    if (rest.starts_with(kByteOrderMark)) {
        doc.hasBom = true;
        rest.remove_prefix(kByteOrderMark.size());
    }
    // A file ending in a newline yields no empty last line, because the loop stops when nothing
    // follows the newline.
    while (!rest.empty()) {
        const auto newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            doc.lines.push_back({rest, {}});
            break;
        }
        // For "a=1\r\nb" the newline is at 4, so the text length is 3 and the ending is the 2
        // bytes "\r\n"; then "b" follows with no ending.
        const bool crlf = newline > 0 && rest[newline - 1] == '\r';
        const std::size_t textLength = crlf ? newline - 1 : newline;
        doc.lines.push_back({rest.substr(0, textLength), rest.substr(textLength, newline + 1 - textLength)});
        rest.remove_prefix(newline + 1);
    }
}

ReadResult LoadDocument(const std::string& path, IniDocument& doc)
{
    // Lines are split only on success, so a missing or unreadable file leaves an empty document
    // and the result tells which case it was.
    const ReadResult result = ReadWholeFile(path, doc.text);
    if (result == ReadResult::Ok)
        SplitLines(doc);
    return result;
}

// The section name of a "[name]" line; the name runs to the first "]" or the line's end.
std::optional<std::string_view> SectionName(std::string_view line)
{
    // The line "[ a ] x" gives "a", and "[abc" with no closing bracket gives "abc".
    line = TrimWhiteSpace(line);
    if (!line.starts_with('['))
        return std::nullopt;
    line.remove_prefix(1);
    return TrimWhiteSpace(line.substr(0, line.find(']')));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> ParseKeyLine(std::string_view line)
{
    const std::string_view trimmed = TrimWhiteSpace(line);
    // A line starting with "[" is a header and never a key, even without a closing bracket;
    // comment lines are excluded the same way.
    if (trimmed.starts_with(';') || trimmed.starts_with('['))
        return std::nullopt;
    // Splitting at the first "=" lets values contain "=": "k = a=b" gives the key "k" and the
    // value "a=b".
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyValue{TrimWhiteSpace(trimmed.substr(0, equals)), TrimWhiteSpace(trimmed.substr(equals + 1))};
}

// Where a key is, or would go, in a document.
struct KeyLocation {
    std::optional<std::size_t> sectionLine;  // first header of the section
    std::optional<std::size_t> keyLine;      // first line of the key in that section
    std::size_t lastFilledLine = 0;          // last non-blank line of the section
};

// Scans the file once. Headers before the first matching section are skipped, and the first
// matching header sets both sectionLine and lastFilledLine. The next header of any name stops the
// scan, so keys are sought only in that one section. Without a match, sectionLine stays empty, and
// so does keyLine.
KeyLocation Locate(const IniDocument& doc, std::string_view section, std::string_view key)
{
    KeyLocation where;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const std::string_view line = doc.lines[i].text;
        if (const auto name = SectionName(line)) {
            if (where.sectionLine)
                break;  // the first matching section ends here; later ones are never used
            if (EqualsIgnoreAsciiCase(*name, section)) {
                where.sectionLine = i;
                where.lastFilledLine = i;
            }
            continue;
        }
        if (!where.sectionLine)
            continue;
        // Blank lines do not move lastFilledLine, so an appended key goes right after the
        // section's last content, not after the blank lines that separate it from the next
        // section.
        if (!TrimWhiteSpace(line).empty())
            where.lastFilledLine = i;
        const auto entry = ParseKeyLine(line);
        if (!where.keyLine && entry && EqualsIgnoreAsciiCase(entry->key, key))
            where.keyLine = i;
    }
    return where;
}

bool IsStorableValue(std::string_view value)
{
    // The explicit length of 3 puts the zero byte in the set; a plain literal would end at it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos && IsValidUtf8(value);
}

// A "]" in the name would end the header early when it is read back.
bool IsStorableSection(std::string_view section)
{
    return !section.empty() && section.find(']') == std::string_view::npos && IsStorableValue(section);
}

// Each refused key form is one the readers would take differently: "=" splits the key early, and a
// leading "[" or ";" makes the line a header or a comment.
bool IsStorableKey(std::string_view key)
{
    return !key.empty() && key.find('=') == std::string_view::npos && !key.starts_with('[')
        && !key.starts_with(';') && IsStorableValue(key);
}

std::string KeyLineText(std::string_view key, std::string_view value)
{
    std::string text(key);
    text += '=';
    text += value;
    return text;
}

// The document's text with the key set, every other line byte for byte as it was.
std::string Render(const IniDocument& doc, const KeyLocation& where, std::string_view section,
                   std::string_view key, std::string_view value)
{
    const std::string_view ending = doc.LineEnding();
    std::string out;
    out.reserve(doc.text.size() + section.size() + key.size() + value.size() + 8);
    if (doc.hasBom)
        out += kByteOrderMark;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const IniLine& line = doc.lines[i];
        // Locate sets keyLine only on a line ParseKeyLine accepted, so the parse succeeds here.
        // The replaced line keeps the key's spelling from the file but not its spacing around "=".
        if (where.keyLine == i)
            out += KeyLineText(ParseKeyLine(line.text)->key, value);
        else
            out += line.text;
        // An unterminated last line gets the file's ending when something follows it, whether a
        // later line or the inserted key; otherwise it stays unterminated as it was.
        const bool insertAfter = where.sectionLine && !where.keyLine && where.lastFilledLine == i;
        out += line.ending.empty() && (insertAfter || i + 1 < doc.lines.size()) ? ending : line.ending;
        if (insertAfter) {
            out += KeyLineText(key, value);
            out += ending;
        }
    }
    // With no matching section, a new one is appended at the end after closing an unterminated
    // last line: "x=1" with no ending, plus section s, key k and value v, gives "x=1\n[s]\nk=v\n".
    if (!where.sectionLine) {
        if (!doc.lines.empty() && doc.lines.back().ending.empty())
            out += ending;
        out += '[';
        out += section;
        out += ']';
        out += ending;
        out += KeyLineText(key, value);
        out += ending;
    }
    return out;
}

// The document's text without the lines of every section named `section`.
struct SectionRemoval {
    std::string text;
    bool found = false;
    bool anyLeft = false;  // a non-blank line stays
};

SectionRemoval WithoutSection(const IniDocument& doc, std::string_view section)
{
    SectionRemoval result;
    if (doc.hasBom)
        result.text += kByteOrderMark;
    bool removing = false;
    for (const IniLine& line : doc.lines) {
        // A header switches the removal state for itself and every line up to the next header, so
        // each section of that name goes with its header, while lines before the first header
        // stay.
        if (const auto name = SectionName(line.text))
            removing = EqualsIgnoreAsciiCase(*name, section);
        if (removing) {
            result.found = true;
            continue;
        }
        // Only non-blank kept lines count, so a file reduced to blank lines is deleted rather than
        // rewritten.
        result.anyLeft = result.anyLeft || !TrimWhiteSpace(line.text).empty();
        result.text += line.text;
        result.text += line.ending;
    }
    return result;
}

}  // namespace

std::optional<std::string> CIniFile::FindValue(const std::string& path, std::string_view section,
                                               std::string_view key)
{
    IniDocument doc;
    if (LoadDocument(path, doc) != ReadResult::Ok)
        return std::nullopt;
    // Both names are trimmed here as WriteString trims them, so reads and writes find the same
    // entry.
    const KeyLocation where = Locate(doc, TrimWhiteSpace(section), TrimWhiteSpace(key));
    if (!where.keyLine)
        return std::nullopt;
    const std::string_view value = ParseKeyLine(doc.lines[*where.keyLine].text)->value;
    // A stored value with a zero byte or invalid UTF-8 reads as absent, so GetString and GetInt
    // fall back to their defaults.
    if (value.find('\0') != std::string_view::npos || !IsValidUtf8(value))
        return std::nullopt;
    return std::string(value);
}

std::string CIniFile::GetString(const std::string& path, std::string_view section,
                                std::string_view key, const std::string& def, int bufferChars)
{
    // A zero or negative size leaves no room even for the terminator the buffer models, so the
    // result is empty rather than the default; a size of 4 keeps at most 3 code points.
    if (bufferChars <= 0)
        return {};
    const std::optional<std::string> value = FindValue(path, section, key);
    return TruncateCodePoints(value ? *value : def, static_cast<std::size_t>(bufferChars - 1));
}

int CIniFile::GetInt(const std::string& path, std::string_view section, std::string_view key, int def)
{
    const std::optional<std::string> value = FindValue(path, section, key);
    // Here an empty value counts as absent, unlike GetString, which returns "" for it.
    if (!value || value->empty())
        return def;
    return ParseLeadingInt(*value);
}

bool CIniFile::WriteString(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view value)
{
    section = TrimWhiteSpace(section);
    key = TrimWhiteSpace(key);
    if (path.empty() || !IsStorableSection(section) || !IsStorableKey(key) || !IsStorableValue(value))
        return false;
    IniDocument doc;
    const ReadResult loaded = LoadDocument(path, doc);
    // A missing file is acceptable: the document stays empty, and the write creates the file with
    // the new section. Only an unreadable file stops the write.
    if (loaded == ReadResult::Unreadable)
        return false;
    // A read-only file stays as it is, although the folder would allow replacing it.
    if (loaded == ReadResult::Ok && !CanWriteFile(path))
        return false;
    const KeyLocation where = Locate(doc, section, key);
    return WriteFileAtomically(path, Render(doc, where, section, key, value));
}

bool CIniFile::RemoveSection(const std::string& path, std::string_view section)
{
    section = TrimWhiteSpace(section);
    if (section.empty())
        return false;
    IniDocument doc;
    const ReadResult loaded = LoadDocument(path, doc);
    // There is nothing to remove from a missing file, so that counts as success.
    if (loaded == ReadResult::Missing)
        return true;
    if (loaded != ReadResult::Ok)
        return false;
    const SectionRemoval removal = WithoutSection(doc, section);
    // When no section matched, the file is not touched at all.
    if (!removal.found)
        return true;
    // Write access is checked only once a change is due, so a read-only file without the section
    // still reports success.
    if (!CanWriteFile(path))
        return false;
    if (!removal.anyLeft)
        return RemoveFileOrLink(path);
    return WriteFileAtomically(path, removal.text);
}

}  // namespace velmoor
