// The program's resources read back as the program reads them: the table compiled in on Linux,
// the program file's resource section on Windows (where the icon is an icon group).
#include "system/ProgramResources.h"

#include <gtest/gtest.h>

#include <string>

#include "common/FileText.h"

namespace velmoor {
namespace {

std::string Text(std::span<const unsigned char> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct CarriedFile {
    int id;
    const char* type;
    const char* source;  // below res/
};

TEST(ProgramResources, EachResourceIsItsSourceFileByteForByte)
{
    const CarriedFile files[] = {
        {5, "ICON", "icon/5.png"},             // an icon's bytes are its PNG image
        {101, "PNG", "png/101.png"},
        {109, "PNG", "png/109.png"},           // the largest image
        {170, "HTML", "html/errorpage.html"},
    };
    for (const CarriedFile& file : files) {
        const std::string expected = test::ReadFileText(std::string(VELMOOR_SOURCE_DIR "/res/") + file.source);
        ASSERT_FALSE(expected.empty()) << file.source;
        EXPECT_EQ(Text(FindProgramResource(file.id, file.type)), expected) << file.type << " " << file.id;
    }
}

TEST(ProgramResources, AMissingIdOrAnotherTypeGivesNothing)
{
    const struct {
        int id;
        const char* type;
    } missing[] = {
        {99999, "PNG"},
        {101, "HTML"},   // the id exists, as another type
        {170, "PNG"},
        {5, "PNG"},      // the icon is no image of the skin
        {101, "ICON"},
        {101, ""},
    };
    for (const auto& query : missing)
        EXPECT_TRUE(FindProgramResource(query.id, query.type).empty()) << query.type << " " << query.id;
}

}  // namespace
}  // namespace velmoor
