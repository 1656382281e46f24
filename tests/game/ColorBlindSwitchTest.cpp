// The settings popup's colour-blind switch and the glyph in block-break bursts.
#include "GameFixture.h"

#include "engine/Button.h"
#include "engine/SpriteRenderer.h"
#include "scene/BurstEffect.h"

namespace qmtest {

namespace {
// Clicks the colour-blind switch in a running game and checks the stored setting and the glyph of
// newly spawned bursts. The switch is found by its automation name, and each burst comes from the
// scene's pool, so the looks are compared across separate spawns.
eng::Button* FindButton(eng::Scene& scene, const std::string& name) {
    for (eng::Button* b : scene.Buttons())
        if (b->automationName == name) return b;
    return nullptr;
}
}  // namespace

TEST_F(GameFixture, ColourBlindSwitchFlipsTheSettingAndBurstsShowTheGlyphOnlyWhileOn) {
    StartGame({{"key_tutorial", 4}});
    WaitTray();
    eng::Button* sw = FindButton(scene(), "ButtonColorBlind");
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(scene().prefs().GetInt("key_setting_colorblind", -1), -1) << "nothing stored until pressed (default 0)";

    // Gives null when the spawn fails or the burst has no glyph, so callers assert on it before
    // use.
    auto burstGlyph = [&](int colour) -> eng::GameObject* {
        eng::GameObject* o = scene().pool().Spawn("EffectBreak" + std::to_string(colour), {0, 0, 0});
        if (!o) return nullptr;
        auto* burst = o->GetComponent<qm::BurstEffect>();
        return burst && burst->glyph ? &burst->glyph->gameObject() : nullptr;
    };
    eng::GameObject* g = burstGlyph(3);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->ActiveInHierarchy()) << "plain look: no glyph";

    sw->Click();
    EXPECT_EQ(scene().prefs().GetInt("key_setting_colorblind", 0), 1);
    Frames(1);
    g = burstGlyph(5);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->ActiveInHierarchy());
    Frames(10);
    EXPECT_LT(g->GetComponent<eng::SpriteRenderer>()->color().a, 1.f) << "it fades with the burst";

    sw->Click();
    // The fallback is the opposite of the expected value, so a missing entry cannot pass.
    EXPECT_EQ(scene().prefs().GetInt("key_setting_colorblind", 1), 0);
    // No frame passes after the click, so the spawn itself must follow the new setting.
    g = burstGlyph(5);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->ActiveInHierarchy());
}

}  // namespace qmtest
