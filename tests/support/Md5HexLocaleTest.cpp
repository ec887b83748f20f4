#include "support/Md5Hex.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/LocaleScope.h"

namespace velmoor {
namespace {

struct DigestCase {
    std::string text;
    std::string digest;
};

struct LocaleCase {
    const char* name;    // test name
    const char* locale;  // a locale every Debian system has
    DigestCase digest;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

// Texts beyond ASCII: in a UTF-8 locale their UTF-8 bytes are digested, in the plain "C" locale
// every character it cannot hold becomes "?" first.
const LocaleCase kLocaleCases[] = {
    {"Utf8Chinese", "C.UTF-8", {"中文签名", "ff7cc2fe46e4f5c086fa942f0d300d9a"}},      // md5 of its UTF-8 bytes
    {"Utf8Accent", "C.UTF-8", {"aé", "128fda53c8c07c8c66f2a4812187d92f"}},             // "a\xC3\xA9"
    {"Utf8IllFormedByte", "C.UTF-8", {"a\xFF", "ef175e9b596d296034dda690087252f8"}},    // "a" U+FFFD
    {"AsciiChinese", "C", {"中文签名", "e94f0bfab8c987a7437ba4e1697c1cc0"}},             // "????"
    {"AsciiAccent", "C", {"aé", "771d1f0f5e79495265522d3392ffbadb"}},                   // "a?"
    {"AsciiIllFormedByte", "C", {"a\xFF", "771d1f0f5e79495265522d3392ffbadb"}},         // "a?"
    {"AsciiTwoCharacters", "C", {"é€", "ea03fcb8c47822bce772cf6c07d0ebbb"}},           // "??"
};

class Md5HexCodeset : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Md5HexCodeset, DigestsTheTextInTheLocalesCodeset)
{
    LocaleScope scope(GetParam().locale);
    ASSERT_TRUE(scope.Active()) << GetParam().locale;
    EXPECT_EQ(Md5Hex(GetParam().digest.text), GetParam().digest.digest);
}

INSTANTIATE_TEST_SUITE_P(Locales, Md5HexCodeset, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoor
