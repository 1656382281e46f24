#include <gtest/gtest.h>

#include "engine/Renderer2D.h"
#include "engine/Sprite.h"
#include "platform/NullServices.h"

namespace {

// A lazy sprite knows its size at once, draws its picture once, at its first use, and frees its
// texture with the last reference like any other sprite.
TEST(Sprite, LazySpriteDrawsOnceAtFirstUse) {
    plat::NullRenderer renderer;
    plat::NullText text;
    int draws = 0;
    {
        eng::SpriteRef s = eng::Sprite::CreateLazy(renderer, 30, 20, 10, [&] {
            ++draws;
            return plat::Bitmap(30, 20);
        });
        EXPECT_EQ(s->width, 30);
        EXPECT_EQ(s->height, 20);
        EXPECT_FLOAT_EQ(s->WorldWidth(), 3.f);
        EXPECT_TRUE(s->Pending());
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(renderer.TexturesCreated(), 0);

        eng::Renderer2D r2d(renderer, text);
        r2d.Sprite(s, {0, 0, 30, 20}, 0, {1, 1, 1, 1});
        r2d.SpriteFill(s, {0, 0, 30, 20}, {1, 1, 1, 1}, 0.5f, false);
        EXPECT_EQ(draws, 1);
        EXPECT_FALSE(s->Pending());
        EXPECT_NE(s->Texture(), 0u);
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(renderer.LiveTextures(), 1);
        EXPECT_EQ(renderer.DrawCalls(), 2);
    }
    EXPECT_EQ(renderer.LiveTextures(), 0);

    // One never shown is never drawn.
    {
        eng::SpriteRef unused = eng::Sprite::CreateLazy(renderer, 8, 8, 1, [&] {
            ++draws;
            return plat::Bitmap(8, 8);
        });
    }
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(renderer.TexturesCreated(), 1);
}

}  // namespace
