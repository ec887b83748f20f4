/*
 * Computes an MD5 digest in pieces. Update copies bytes into a 64-byte block, compresses each full
 * block into the four-word state and counts the total length. HexDigest feeds the padding and the
 * bit length through Update, so the last Compress happens there, and then writes each state word
 * out low byte first as hex. Because HexDigest pads the state, calling it twice or calling Update
 * after it produces a different result.
 */
#include "support/CMd5.h"

#include <bit>

namespace velmoor {

namespace {

// The sine table: kSine[i] is the integer part of 2^32 × |sin(i + 1)|.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The left rotations of each round's four steps.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The starting chaining values that RFC 1321 fixes for MD5.
constexpr std::array<std::uint32_t, 4> kInitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

constexpr std::size_t kWords = 16;
constexpr std::size_t kLengthBytes = 8;
constexpr unsigned char kPaddingStart = 0x80;
constexpr unsigned kBitsPerByte = 8;

// The bytes 01 02 03 04 give 0x04030201.
std::uint32_t LittleEndianWord(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

CMd5::CMd5() : m_state(kInitialState) {}

void CMd5::Compress(const unsigned char* block)
{
    std::uint32_t words[kWords];
    for (std::size_t i = 0; i < kWords; ++i)
        words[i] = LittleEndianWord(block + 4 * i);
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // Sixty-four steps in four rounds of sixteen: step 37 is round 37 / 16 = 2.
    for (std::size_t step = 0; step < 64; ++step) {
        const std::size_t round = step / kWords;
        std::uint32_t mixed = 0;
        std::size_t word = 0;
        switch (round) {
        case 0: mixed = (b & c) | (~b & d); word = step; break;
        // Round 1 picks the words out of order: step 17 uses (5 × 17 + 1) % 16 = 6.
        case 1: mixed = (d & b) | (~d & c); word = (5 * step + 1) % kWords; break;
        // Step 33 uses (3 × 33 + 5) % 16 = 104 % 16 = 8.
        case 2: mixed = b ^ c ^ d; word = (3 * step + 5) % kWords; break;
        // Step 50 uses (7 × 50) % 16 = 350 % 16 = 14.
        default: mixed = c ^ (b | ~d); word = (7 * step) % kWords; break;
        }
        const std::uint32_t sum = a + mixed + kSine[step] + words[word];
        // The four registers turn over: the old d becomes a, c becomes d, b becomes c, and b takes
        // the new value.
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kShifts[round][step % 4]);
    }
    // Each block's result is added to the state rather than replacing it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::Update(std::string_view bytes)
{
    // HexDigest reads this count before its own padding Updates increase it, so the encoded length
    // is the message length alone.
    m_totalBytes += bytes.size();
    for (const char byte : bytes) {
        m_block[m_blockUsed++] = static_cast<unsigned char>(byte);
        if (m_blockUsed == kBlockBytes) {
            Compress(m_block.data());
            m_blockUsed = 0;
        }
    }
}

std::string CMd5::HexDigest()
{
    // Padding: one set bit, zeros up to the last eight bytes of a block, then the length in bits.
    const std::uint64_t bits = m_totalBytes * kBitsPerByte;
    const std::string_view start(reinterpret_cast<const char*>(&kPaddingStart), 1);
    Update(start);
    // After 3 message bytes and 0x80, 4 bytes are used, so 52 zeros bring the count to 56, and the
    // 8 length bytes fill the block and trigger the final Compress; with 60 message bytes the
    // zeros run past a compressed block to 56 in the next one.
    while (m_blockUsed != kBlockBytes - kLengthBytes)
        Update(std::string_view("\0", 1));
    char length[kLengthBytes];
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        length[i] = static_cast<char>((bits >> (kBitsPerByte * i)) & 0xFF);
    Update(std::string_view(length, kLengthBytes));

    constexpr const char* kHexDigits = "0123456789abcdef";
    std::string hex;
    for (const std::uint32_t word : m_state) {
        for (unsigned i = 0; i < 4; ++i) {
            // Each word's low byte is printed first, so the digest reads in the byte order of the
            // state.
            const unsigned byte = (word >> (kBitsPerByte * i)) & 0xFF;
            hex += kHexDigits[byte >> 4];
            hex += kHexDigits[byte & 0xF];
        }
    }
    return hex;
}

}  // namespace velmoor
