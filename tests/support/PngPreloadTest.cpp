/*
 * Checks that CPngPreload hands out each listed PNG resource once through Take, with the pixels a
 * direct decode would give, and that LoadPngImage decodes as usual afterwards. Ids outside the
 * list, a missing resource and a preload that has gone out of scope yield nothing.
 */
#include "support/CPngPreload.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/launcher/LauncherIds.h"

namespace velmoor {
namespace {

constexpr int kMissingId = 99999;

// Images match only when both are non-empty, with equal sizes and strides and identical bytes over
// stride times height, padding included.
bool SamePixels(const CSkinImage& a, const CSkinImage& b)
{
    if (a.IsEmpty() || b.IsEmpty() || a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    cairo_surface_t* sa = a.Surface();
    cairo_surface_t* sb = b.Surface();
    const int stride = cairo_image_surface_get_stride(sa);
    return stride == cairo_image_surface_get_stride(sb) &&
           std::memcmp(cairo_image_surface_get_data(sa), cairo_image_surface_get_data(sb),
                       static_cast<std::size_t>(stride) * a.Height()) == 0;
}

TEST(PngPreload, TheWindowGetsTheImageItWouldHaveDecoded)
{
    CSkinImage decoded;
    ASSERT_TRUE(DecodePngResource(IDB_LAUNCHER_BACKGROUND, decoded));
    const CPngPreload preload({IDB_LAUNCHER_BACKGROUND, IDB_LAUNCHER_CLOSE});
    CSkinImage loaded;
    EXPECT_TRUE(LoadPngImage(IDB_LAUNCHER_BACKGROUND, loaded));
    EXPECT_TRUE(SamePixels(loaded, decoded));
}

TEST(PngPreload, EachImageIsTakenOnceThenDecodedAsUsual)
{
    // The first Take consumes the entry, so the second returns false and LoadPngImage must decode
    // the resource itself.
    const CPngPreload preload({IDB_LAUNCHER_CLOSE});
    CSkinImage first;
    EXPECT_TRUE(CPngPreload::Take(IDB_LAUNCHER_CLOSE, first));
    CSkinImage second;
    EXPECT_FALSE(CPngPreload::Take(IDB_LAUNCHER_CLOSE, second));
    EXPECT_TRUE(LoadPngImage(IDB_LAUNCHER_CLOSE, second));
    EXPECT_TRUE(SamePixels(first, second));
}

TEST(PngPreload, ImagesOutsideThePreloadAndMissingOnesAreNotTaken)
{
    const CPngPreload preload({IDB_LAUNCHER_CLOSE, kMissingId});
    CSkinImage image;
    EXPECT_FALSE(CPngPreload::Take(IDB_LAUNCHER_BACKGROUND, image));
    EXPECT_FALSE(CPngPreload::Take(kMissingId, image));
    EXPECT_FALSE(LoadPngImage(kMissingId, image));
    EXPECT_TRUE(image.IsEmpty());
}

TEST(PngPreload, NothingIsTakenOnceThePreloadHasGone)
{
    {
        // The preload ends with this block, so the Take below must find nothing.
        const CPngPreload preload({IDB_LAUNCHER_CLOSE});
    }
    CSkinImage image;
    EXPECT_FALSE(CPngPreload::Take(IDB_LAUNCHER_CLOSE, image));
}

}  // namespace
}  // namespace velmoor
