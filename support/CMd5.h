#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoor {

// The MD5 message digest (RFC 1321), fed in pieces.
class CMd5 {
public:
    CMd5();

    void Update(std::string_view bytes);
    // The digest of everything fed so far as 32 lowercase hexadecimal digits. Ends the digest:
    // feed nothing after it.
    std::string HexDigest();

private:
    static constexpr std::size_t kBlockBytes = 64;

    void Compress(const unsigned char* block);

    std::array<std::uint32_t, 4> m_state;
    std::array<unsigned char, kBlockBytes> m_block{};
    std::size_t m_blockUsed = 0;
    std::uint64_t m_totalBytes = 0;
};

}  // namespace velmoor
