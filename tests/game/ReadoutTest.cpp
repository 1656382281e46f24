// The digit readout and the counting score label.
#include "GameFixture.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/SpriteRenderer.h"
#include "game/LabelScoreIngame.h"
#include "board/ScoreText.h"

namespace qmtest {

class Readouts : public GameFixture {
protected:
    void SetUp() override { StartGame(); }

    // A readout with four digit places; digit d's picture is (d + 1) × 10 pixels wide at 100
    // pixels a unit, so its width is 0.1 × (d + 1) world units.
    qm::ScoreText* MakeReadout(eng::Vec3 at) {
        eng::GameObject* o = scene().CreateObject("Readout");
        o->transform().SetPosition(at);
        auto* t = o->AddComponent<qm::ScoreText>();
        for (int d = 0; d < 10; ++d)
            t->m_SpriteList.push_back(eng::Sprite::Create(services.renderer(), plat::Bitmap((d + 1) * 10, 20), 100));
        for (int i = 0; i < 4; ++i) t->m_Characters.push_back(scene().CreateObject("Digit", &o->transform())->AddComponent<eng::SpriteRenderer>());
        Frames(1);
        return t;
    }
    float X(qm::ScoreText* t, int i) { return t->m_Characters[static_cast<std::size_t>(i)]->transform().Position().x; }
    bool On(qm::ScoreText* t, int i) { return t->m_Characters[static_cast<std::size_t>(i)]->gameObject().ActiveSelf(); }
};

TEST_F(Readouts, DigitsSitSideBySideCentredOnTheReadout) {
    qm::ScoreText* t = MakeReadout({1, 2, 0});
    t->SetScore(0);
    EXPECT_TRUE(On(t, 0));
    EXPECT_FALSE(On(t, 1));
    EXPECT_NEAR(X(t, 0), 1.0f, 1e-5);  // one digit, centred

    t->SetScore(4567);  // widths 0.5 0.6 0.7 0.8, total 2.6
    EXPECT_NEAR(X(t, 0), 1 - 1.3f + 0.25f, 1e-5);
    EXPECT_NEAR(X(t, 3), 1 + 1.3f - 0.4f, 1e-5);
    EXPECT_TRUE(On(t, 3));

    t->SetScore(120);  // widths 0.2 0.3 0.1, total 0.6
    EXPECT_NEAR(X(t, 0), 1 - 0.3f + 0.1f, 1e-5);
    EXPECT_NEAR(X(t, 1), 1 - 0.1f + 0.15f, 1e-5);
    EXPECT_NEAR(X(t, 2), 1 + 0.2f + 0.05f, 1e-5);
    EXPECT_FALSE(On(t, 3)) << "the fourth place hides";
    EXPECT_EQ(t->m_Characters[1]->sprite(), t->m_SpriteList[2]);

    t->SetScore(-1);
    EXPECT_EQ(t->Shown(), 120);
    EXPECT_TRUE(On(t, 2));
    EXPECT_NEAR(X(t, 2), 1.25f, 1e-5);
}

// The label counts one point per 0.025 s wait (at 60 frames a second a wait ends on the second
// frame, so 30 a second); a second gain while counting adds a second chain.
TEST_F(Readouts, ScoreLabelCountsUp) {
    qm::LabelScoreIngame* label = gm().m_LabelScoreIngame;
    ASSERT_NE(label, nullptr);
    WaitTray();
    label->ForceSet();
    gm().AddScore(30);
    Seconds(0.70);
    EXPECT_LT(label->Current(), 30) << "30 points take at least 0.75 s";
    Seconds(0.40);
    EXPECT_EQ(label->Current(), 30);
    EXPECT_EQ(label->m_Text->text(), "30");

    gm().AddScore(20);
    gm().AddScore(20);  // two chains: twice as fast
    Seconds(0.72);
    EXPECT_EQ(label->Current(), 70) << "40 points in well under the 1.33 s one chain would take";

    gm().AddScore(30);
    Seconds(0.2);
    label->Reset();
    EXPECT_EQ(label->m_Text->text(), "0");
    gm().m_Score = 0;
    Seconds(0.2);
    EXPECT_EQ(label->Current(), 0) << "the running chain ends against the new score";
}

}  // namespace qmtest
