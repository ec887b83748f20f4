#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmoor::fuzz {

// The fuzz bytes cut into fields: each field ends at a 0x01 byte (or the end of the input), so
// the fuzzer can grow and shrink one field without shifting the meaning of the others.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_text(reinterpret_cast<const char*>(data), size)
    {
    }

    static constexpr char kSeparator = '\x01';

    bool AtEnd() const { return m_pos >= m_text.size(); }

    std::string Field()
    {
        const std::size_t end = m_text.find(kSeparator, m_pos);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        std::string field(m_text.substr(m_pos, stop - m_pos));
        m_pos = stop == m_text.size() ? stop : stop + 1;
        return field;
    }

    // The first byte of the next field (0 when it is empty); the field is used up.
    unsigned char Byte()
    {
        const std::string field = Field();
        return field.empty() ? 0 : static_cast<unsigned char>(field[0]);
    }

    // Everything not yet read.
    std::string Rest()
    {
        std::string rest(m_text.substr(m_pos));
        m_pos = m_text.size();
        return rest;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A property that must hold: a fuzzer stops on abort() and keeps the input.
inline void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

// A folder of the process's own for the files a target writes, removed at exit.
std::filesystem::path ScratchFolder();

// Writes `bytes` to `path`, replacing it.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace velmoor::fuzz
