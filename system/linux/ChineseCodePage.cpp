#include "system/ChineseCodePage.h"

#include <iconv.h>

#include <cerrno>

namespace velmoor {

namespace {

// GB18030 decodes every GBK sequence and is what glibc's iconv offers for the code page.
constexpr const char* kCodePage = "GB18030";
constexpr std::size_t kChunkBytes = 256;

class CConverter {
public:
    CConverter() : m_cd(::iconv_open("UTF-8", kCodePage)) {}
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;
    ~CConverter()
    {
        if (Valid())
            ::iconv_close(m_cd);
    }

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

}  // namespace

std::optional<std::string> DecodeChineseCodePage(std::string_view text)
{
    const CConverter converter;
    if (!converter.Valid())
        return std::nullopt;
    std::string in(text);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    std::string out;
    char buffer[kChunkBytes];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = ::iconv(converter.Get(), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
            return std::nullopt;  // an invalid sequence, or one cut off at the end
    }
    return out;
}

}  // namespace velmoor
