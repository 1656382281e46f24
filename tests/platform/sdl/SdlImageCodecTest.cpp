// PNG screenshots: written and read back with the pixels where they were drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "SdlTestSupport.h"
#include "platform/sdl/SdlImageCodec.h"

namespace {

using namespace qmtest;
using plat::Color;
using plat::RectF;

// Pictures go out to PNG files in a per-test temporary folder and come back either through the
// codec itself or through SDL_image. The second route is needed because a channel swap made alike
// in saving and loading would cancel out in a round trip. The base fixture starts SDL and the 64 x
// 48 screen before each test body, so drawing can begin at once. The last test feeds input that
// has to be refused.
class ImageCodec : public HeadlessSdl {
protected:
    plat::sdl::SdlImageCodec codec;
    TempDir dir;
};

TEST_F(ImageCodec, ScreenshotRoundTripsThroughAPngFile) {
    const plat::TextureId tex = video().CreateTexture(MakeBitmap(2, 2, {kRed, kGreen, kBlue, kWhite}));
    video().BeginFrame(Color{0, 0, 0, 1});
    // Each texel of the 2 x 2 texture becomes a 16 x 16 block, so the colours meet at x = 24 and y
    // = 24. The samples at 12 and 35 stay clear of those seams, and (2, 2) lies outside the
    // square.
    video().DrawTexture(tex, RectF{}, RectF{8, 8, 32, 32}, 0.0f, Color{});
    const plat::Bitmap shot = video().ReadPixels();
    const std::string path = dir.File("shot.png");
    ASSERT_TRUE(codec.SavePng(path, shot));

    const std::optional<plat::Bitmap> back = codec.LoadPng(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, kWidth);
    ASSERT_EQ(back->height, kHeight);
    EXPECT_TRUE(PixelNear(*back, 12, 12, kRed, 3));
    EXPECT_TRUE(PixelNear(*back, 35, 12, kGreen, 3));
    EXPECT_TRUE(PixelNear(*back, 12, 35, kBlue, 3));
    EXPECT_TRUE(PixelNear(*back, 2, 2, kBlack));
    // PNG is lossless, so the whole buffer must match exactly; the tolerance above allows only for
    // the stretched drawing.
    EXPECT_EQ(back->pixels, shot.pixels);
}

TEST_F(ImageCodec, FileHoldsTheColoursForAnyPngReader) {
    // Read with SDL's own surface colour lookup, not through the codec's byte order.
    const plat::Bitmap bitmap = MakeBitmap(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 128}});
    const std::string path = dir.File("two.png");
    ASSERT_TRUE(codec.SavePng(path, bitmap));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 2);
    SDL_LockSurface(s);
    // The loader picks the surface format, so a pixel may take fewer than four bytes. Copying just
    // that many into a zeroed word avoids reading past the row's last pixel.
    const int bpp = s->format->BytesPerPixel;
    Uint32 raw[2] = {0, 0};
    for (int x = 0; x < 2; ++x) SDL_memcpy(&raw[x], static_cast<Uint8*>(s->pixels) + x * bpp, static_cast<size_t>(bpp));
    SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(raw[0], s->format, &r, &g, &b, &a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{255, 0, 0, 255}));
    // Blue must still be 255 at alpha 128; premultiplied colour would come back as about 128.
    SDL_GetRGBA(raw[1], s->format, &r, &g, &b, &a);
    EXPECT_EQ((Rgba{r, g, b, a}), (Rgba{0, 0, 255, 128}));
    SDL_FreeSurface(s);
}

TEST_F(ImageCodec, RefusesWhatIsNotAPng) {
    EXPECT_FALSE(codec.LoadPng(dir.File("missing.png")));
    const std::string text = dir.File("fake.png");
    std::ofstream(text) << "not a picture at all";
    EXPECT_FALSE(codec.LoadPng(text));

    plat::Bitmap broken(4, 4);
    // A 4 x 4 picture needs 64 bytes and now has 63, so its size and its buffer disagree.
    broken.pixels.pop_back();
    EXPECT_FALSE(codec.SavePng(dir.File("broken.png"), broken));
    EXPECT_FALSE(codec.SavePng(dir.File("empty.png"), plat::Bitmap()));
    EXPECT_FALSE(codec.SavePng(dir.File("no/such/folder/x.png"), MakeBitmap(1, 1, {kRed})));
}

}  // namespace
