// A breathing highlight changes 30 times a second, so a still screen with one draws every other
// frame, and nothing at all while no time passes (the window hidden or without focus).
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "scene/Breathe.h"

TEST(Breathe, DrawsEveryOtherFrameAndNothingWhilePaused) {
    qmtest::EngineFixture f;
    eng::GameObject* o = f.scene->CreateObject("Outline");
    auto* sprite = o->AddComponent<eng::SpriteRenderer>();
    o->AddComponent<qm::Breathe>()->period = 1.4f;
    f.scene->Start();
    auto drawnOf = [&](int frames, double dt) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            f.scene->RunFrame(dt);
            drawn += f.scene->Draw() ? 1 : 0;
        }
        return drawn;
    };
    drawnOf(3, 1.0 / 60);
    const float before = sprite->color().a;
    EXPECT_NEAR(drawnOf(60, 1.0 / 60), 30, 1);
    EXPECT_NE(sprite->color().a, before) << "it breathes";
    const float paused = sprite->color().a;
    EXPECT_EQ(drawnOf(60, 0.0), 0);
    EXPECT_EQ(sprite->color().a, paused);
}
