// Labels: the score and the best score, refreshed every frame; the setting toggles' icons.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "audio/SoundManager.h"
#include "control/ControlSession.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "game/GameManager.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/ScoreCountUp.h"
#include "ui/UIPopup.h"

using qm::LabelName;
using qm::PopupName;
using qmtest::Game;
using Json = nlohmann::json;

namespace {

// Searches every UILabel below the popup's own object and returns the Text beside the first one
// with this name, or null when the popup has no such label, so callers assert before using it. The
// popup itself must exist, since its pointer is used unchecked.
eng::Text* LabelIn(Game& g, PopupName popup, LabelName name) {
    std::vector<qm::UILabel*> labels;
    g.play().GetPopup(popup)->gameObject().GetComponentsInChildren<qm::UILabel>(labels);
    for (qm::UILabel* l : labels)
        if (l->m_LabelName == name) return l->gameObject().GetComponent<eng::Text>();
    return nullptr;
}

TEST(Labels, BestFollowsTheGameEveryFrame) {
    Game g;
    qm::GameManager* gm = qm::GameManager::Instance();
    gm->m_HighScore = 1290;
    g.ui().ShowPopup(PopupName::PopupResult);
    g.Frames(1);
    eng::Text* best = LabelIn(g, PopupName::PopupResult, LabelName::LabelHighScore);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->text(), "1290");
    // The value changes while the popup is already open, so one frame must be enough for the label
    // to read m_HighScore again; text set only at opening would stay at 1290.
    gm->m_HighScore = 1305;
    g.Frames(1);
    EXPECT_EQ(best->text(), "1305");
}

// The result screens' score counts up from 0 each time the screen opens, never backwards, and
// what crowns it (the best score's row; the crown, stars and "New Best!") shows when it is done.
TEST(Labels, ResultScoresCountUpAndTheCrownComesAtTheEnd) {
    Game g;
    qm::GameManager* gm = qm::GameManager::Instance();
    for (PopupName popup : {PopupName::PopupResult, PopupName::PopupNewBest}) {
        for (int round = 0; round < 2; ++round) {  // a second opening counts again
            gm->m_Score = 480;
            eng::GameObject* panel = g.play().GetPopup(popup)->m_Panel;
            eng::GameObject* label = panel->FindChild("LabelScore");
            ASSERT_NE(label, nullptr);
            auto* count = label->GetComponent<qm::ScoreCountUp>();
            ASSERT_NE(count, nullptr);
            ASSERT_FALSE(count->m_Reveal.empty());
            eng::Text* score = label->GetComponent<eng::Text>();
            g.ui().ShowPopup(popup);
            // No frame has run since ShowPopup, so the opening itself must write the 0. Otherwise
            // the 500 left by the round before could be seen for a moment.
            EXPECT_EQ(score->text(), "0") << qm::PopupNameText(popup);
            int last = 0;
            const double d = qm::ScoreCountUp::Duration(480);
            EXPECT_GE(d, 0.5);
            EXPECT_LE(d, 1.2);
            // The loop stops 0.05 s, about three frames, before the computed end, so the reveal
            // checks inside it never touch the moment the count finishes. The six frames after it
            // are 0.1 s and carry the count past that end.
            for (double t = 0; t < d - 0.05; t += 1.0 / 60) {
                g.Frames(1);
                const int now = std::stoi(score->text());
                EXPECT_GE(now, last);
                last = now;
                for (eng::GameObject* o : count->m_Reveal) EXPECT_FALSE(o->ActiveSelf()) << o->Name() << " before the count ends";
            }
            EXPECT_LT(last, 480);
            EXPECT_GT(last, 240);  // it eases out: most of the way by then
            g.Frames(6);
            EXPECT_EQ(score->text(), "480");
            for (eng::GameObject* o : count->m_Reveal) EXPECT_TRUE(o->ActiveSelf()) << o->Name() << " at the end of the count";
            gm->m_Score = 500;  // after the count a new score shows at once
            g.Frames(1);
            EXPECT_EQ(score->text(), "500");
            // Closing here makes the next ShowPopup a real opening, which is what has to restart
            // the count and hide the reveal objects again.
            g.CloseAll();
        }
    }
    gm->m_Score = 0;  // nothing to count: crowned at once
    g.ui().ShowPopup(PopupName::PopupResult);
    // Read without running a frame: with a score of 0 the count must already be over when
    // ShowPopup returns.
    auto* count = g.play().GetPopup(PopupName::PopupResult)->m_Panel->FindChild("LabelScore")->GetComponent<qm::ScoreCountUp>();
    EXPECT_FALSE(count->Counting());
    EXPECT_TRUE(count->m_Reveal.front()->ActiveSelf());
}

// A label of this kind has no game value behind it, so three frames must leave its text alone.
// SetTextLabel is then checked with no frame in between, as it writes to the Text directly.
TEST(Labels, AllGoldKeepsItsText) {
    Game g;
    eng::GameObject* o = g.scene().CreateObject("Gold", &g.play().transform());
    auto* text = o->AddComponent<eng::Text>();
    o->AddComponent<qm::UILabel>()->m_LabelName = LabelName::LabelAllGold;
    text->SetText("GOLD");
    g.Frames(3);
    EXPECT_EQ(text->text(), "GOLD");
    o->GetComponent<qm::UILabel>()->SetTextLabel("x");
    EXPECT_EQ(text->text(), "x");
}

// The sound toggle: its press clicks first (while sound is still on), then turns sound off and
// shows the off icon; the next press is silent and turns it back on.
TEST(SettingToggles, SoundClicksBeforeItTurnsOffAndShowsItsState) {
    Game g;
    qm::ControlSession s(*g.app, nullptr);
    g.ui().ShowPopup(PopupName::PopupSetting);
    // Lets the popup's opening animation finish before the buttons are pressed.
    g.Seconds(0.4);
    qm::SoundManager* sound = qm::SoundManager::Instance();
    eng::GameObject* toggle = g.play().GetPopup(PopupName::PopupSetting)->m_Panel->FindChild("ButtonSound");
    ASSERT_NE(toggle, nullptr);
    eng::Image* icon = toggle->GetComponent<eng::Image>();
    EXPECT_EQ(icon->sprite(), sound->SoundOn);
    // Counts the click sounds among the events gathered since the last call. Take removes what it
    // returns, so each call sees only newer events.
    auto clicks = [&] {
        int n = 0;
        for (const Json& e : g.app->runtime().events.Take())
            if (e["kind"] == "sound" && e["name"] == "ButtonClick") ++n;
        return n;
    };
    // Throws away whatever start-up and the opening popup have logged, so the next count belongs
    // to the press alone.
    clicks();
    ASSERT_TRUE(s.Handle({{"cmd", "click"}, {"button", "ButtonSound"}})["ok"].get<bool>());
    EXPECT_EQ(clicks(), 1);
    // The fallback is the opposite of the expected value, here and after the second press, so a
    // key that was never written fails the check.
    EXPECT_EQ(g.scene().prefs().GetInt("key_setting_sound", 1), 0);
    EXPECT_EQ(icon->sprite(), sound->SoundOff);
    ASSERT_TRUE(s.Handle({{"cmd", "click"}, {"button", "ButtonSound"}})["ok"].get<bool>());
    // Sound is still off when this press is handled, and the click comes before the flip, so none
    // is logged.
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(g.scene().prefs().GetInt("key_setting_sound", 0), 1);
    EXPECT_EQ(icon->sprite(), sound->SoundOn);
}

TEST(SettingToggles, EachToggleStartsWithTheStoredStateAndFlipsItsOwnSetting) {
    struct Case {
        const char* button;
        const char* key;
    };
    for (const Case& c : {Case{"ButtonMusic", "key_setting_music"}, Case{"ButtonVibrate", "key_setting_vibrate"}}) {
        SCOPED_TRACE(c.button);
        // The last argument holds back the start, so the stored settings can be put in place
        // before the game reads them.
        Game g(540, 960, false);
        auto* mem = dynamic_cast<plat::MemoryFileSystem*>(&g.services.files());
        ASSERT_NE(mem, nullptr);
        // For the music case this writes {"key_setting_music":0}, leaving the other settings
        // without a stored value.
        mem->files["mem/prefs.json"] = std::string("{\"") + c.key + "\":0}\n";
        g.Start();
        qm::ControlSession s(*g.app, nullptr);
        g.ui().ShowPopup(PopupName::PopupSetting);
        g.Seconds(0.4);
        qm::SoundManager* sound = qm::SoundManager::Instance();
        eng::Image* icon = g.play().GetPopup(PopupName::PopupSetting)->m_Panel->FindChild(c.button)->GetComponent<eng::Image>();
        const bool music = std::string(c.button) == "ButtonMusic";
        EXPECT_EQ(icon->sprite(), music ? sound->MusicOff : sound->VibrateOff);
        ASSERT_TRUE(s.Handle({{"cmd", "click"}, {"button", c.button}})["ok"].get<bool>());
        EXPECT_EQ(g.scene().prefs().GetInt(c.key, 0), 1);
        EXPECT_EQ(icon->sprite(), music ? sound->MusicOn : sound->VibrateOn);
        // The sound key was not in the stored file, so 1 comes back unless this toggle wrongly
        // wrote 0 to it.
        EXPECT_EQ(g.scene().prefs().GetInt("key_setting_sound", 1), 1);
    }
}

}  // namespace
