/*
 * Draws each setting icon with SettingIcons::Draw and judges the bitmap by its pixels, read as
 * red, green, blue and alpha bytes. Odd types are expected in the on look and even types in the
 * off look, struck through in red. Single pixels pin the corners, face and centre, while counts
 * over the whole bitmap cover the strokes without fixing their exact shape.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene/SettingIcons.h"

namespace {

using qm::SettingIcons;

// Each channel may differ by the tolerance itself: 0xE0 (224) with 24 accepts 200 to 248. Alpha is
// not compared, so callers check it themselves.
bool Near(const std::uint8_t* px, int r, int g, int b, int tolerance) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance;
}

int RedPixels(const plat::Bitmap& bmp) {
    int n = 0;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (bmp.At(x, y)[3] > 200 && Near(bmp.At(x, y), 0xE0, 0x56, 0x5B, 24)) ++n;
    return n;
}

int WhitePixels(const plat::Bitmap& bmp) {
    int n = 0;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            if (bmp.At(x, y)[3] > 200 && Near(bmp.At(x, y), 255, 255, 255, 16)) ++n;
    return n;
}

TEST(SettingIcons, FaceStrokesAndStrikeAtKnownPixels) {
    for (int type = 1; type <= 8; ++type) {
        SCOPED_TRACE(type);
        const bool on = type % 2 == 1;
        const plat::Bitmap bmp = SettingIcons::Draw(type, 150);
        // Asserted, because the reads up to (149, 149) below rely on this size.
        ASSERT_EQ(bmp.width, 150);
        ASSERT_EQ(bmp.height, 150);
        EXPECT_EQ(bmp.At(0, 0)[3], 0);      // outside the round face
        EXPECT_EQ(bmp.At(149, 149)[3], 0);
        // Inside the left of the face at mid-height, away from the icon: the face colour, #3A4677 when on
        // (give or take its soft shading), darker when off.
        const std::uint8_t* face = bmp.At(14, 75);
        EXPECT_EQ(face[3], 255);
        if (on) {
            EXPECT_TRUE(Near(face, 0x3A, 0x46, 0x77, 14)) << int(face[0]) << "," << int(face[1]) << "," << int(face[2]);
            EXPECT_EQ(RedPixels(bmp), 0);
            EXPECT_GT(WhitePixels(bmp), 300);  // white strokes
        } else {
            // The limit is 99, below the 105 that the on face may reach at its darkest, so one
            // face cannot pass as both.
            EXPECT_LT(face[2], 0x77 - 20);
            EXPECT_TRUE(Near(bmp.At(75, 75), 0xE0, 0x56, 0x5B, 24));  // the strike crosses the centre
            EXPECT_GT(RedPixels(bmp), 150);
            EXPECT_EQ(WhitePixels(bmp), 0);  // the strokes are greyed
        }
    }
}

TEST(SettingIcons, FourDifferentPicturesAndNothingForOtherTypes) {
    const plat::Bitmap pictures[4] = {SettingIcons::Draw(1, 96), SettingIcons::Draw(3, 96), SettingIcons::Draw(5, 96),
                                      SettingIcons::Draw(7, 96)};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(pictures[i].pixels, pictures[j].pixels) << i << " " << j;
    // 0 and 9 lie just outside the valid 1 to 8.
    for (int type : {0, 9, -3}) {
        const plat::Bitmap none = SettingIcons::Draw(type, 64);
        ASSERT_EQ(none.width, 64);
        for (std::uint8_t v : none.pixels) ASSERT_EQ(v, 0) << type;
    }
    EXPECT_EQ(SettingIcons::Draw(1, 0).width, 1);  // never an empty picture
}

}  // namespace
