// Labels: the score and the best score, refreshed every frame; the setting toggles' icons.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "audio/SoundManager.h"
#include "control/ControlSession.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "game/GameManager.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

using qm::LabelName;
using qm::PopupName;
using qmtest::Game;
using Json = nlohmann::json;

namespace {

// Checks text labels and setting toggles by changing the state of a running game and looking at
// what the widgets then hold. The label tests write numbers or texts, let frames pass and read the
// text back; LabelIn finds a popup's first label with a given m_LabelName and returns the Text on
// the same object, or null if no label matches. The toggle tests press buttons by name through a
// ControlSession, then compare the sprite on the button with the stored preference. Each test
// builds its own Game before it asks for any manager instance.
eng::Text* LabelIn(Game& g, PopupName popup, LabelName name) {
    std::vector<qm::UILabel*> labels;
    g.play().GetPopup(popup)->gameObject().GetComponentsInChildren<qm::UILabel>(labels);
    for (qm::UILabel* l : labels)
        if (l->m_LabelName == name) return l->gameObject().GetComponent<eng::Text>();
    return nullptr;
}

TEST(Labels, ScoreAndBestFollowTheGameEveryFrame) {
    Game g;
    qm::GameManager* gm = qm::GameManager::Instance();
    gm->m_Score = 57;
    gm->m_HighScore = 1290;
    g.ui().ShowPopup(PopupName::PopupResult);
    g.Frames(1);
    eng::Text* score = LabelIn(g, PopupName::PopupResult, LabelName::LabelScore);
    eng::Text* best = LabelIn(g, PopupName::PopupResult, LabelName::LabelHighScore);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(score->text(), "57");
    EXPECT_EQ(best->text(), "1290");
    gm->m_Score = 1305;
    gm->m_HighScore = 1305;
    g.Frames(1);
    EXPECT_EQ(score->text(), "1305");
    EXPECT_EQ(best->text(), "1305");
    // PopupNewBest is still closed here, so the component search has to reach into inactive
    // objects as well.
    eng::Text* newBest = LabelIn(g, PopupName::PopupNewBest, LabelName::LabelScore);
    ASSERT_NE(newBest, nullptr);
    g.ui().ShowPopup(PopupName::PopupNewBest);
    // No frame runs between ShowPopup and this check, so showing the popup must itself write the
    // number. Waiting for the next refresh would leave an old text on the screen.
    EXPECT_EQ(newBest->text(), "1305") << "a label shows its number as soon as it is shown";
}

TEST(Labels, AllGoldKeepsItsText) {
    Game g;
    eng::GameObject* o = g.scene().CreateObject("Gold", &g.play().transform());
    auto* text = o->AddComponent<eng::Text>();
    o->AddComponent<qm::UILabel>()->m_LabelName = LabelName::LabelAllGold;
    text->SetText("GOLD");
    // Three frames would be enough for a per-frame refresh to overwrite the text. A label of this
    // name is left alone and changes only through SetTextLabel.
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
    g.Seconds(0.4);
    qm::SoundManager* sound = qm::SoundManager::Instance();
    eng::GameObject* toggle = g.play().GetPopup(PopupName::PopupSetting)->m_Panel->FindChild("ButtonSound");
    ASSERT_NE(toggle, nullptr);
    eng::Image* icon = toggle->GetComponent<eng::Image>();
    EXPECT_EQ(icon->sprite(), sound->SoundOn);
    // Take empties the event queue, so each call counts only the clicks since the call before.
    auto clicks = [&] {
        int n = 0;
        for (const Json& e : g.app->runtime().events.Take())
            if (e["kind"] == "sound" && e["name"] == "ButtonClick") ++n;
        return n;
    };
    // The result is dropped on purpose: this clears whatever starting the game and opening the
    // popup had queued.
    clicks();
    ASSERT_TRUE(s.Handle({{"cmd", "click"}, {"button", "ButtonSound"}})["ok"].get<bool>());
    EXPECT_EQ(clicks(), 1);
    // The fallback is the opposite of the expected value, here and after the second press, so a
    // key that was never written fails the check.
    EXPECT_EQ(g.scene().prefs().GetInt("key_setting_sound", 1), 0);
    EXPECT_EQ(icon->sprite(), sound->SoundOff);
    ASSERT_TRUE(s.Handle({{"cmd", "click"}, {"button", "ButtonSound"}})["ok"].get<bool>());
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
        // The false holds back the start, so that the preferences file can be put in place before
        // the game reads it.
        Game g(540, 960, false);
        auto* mem = dynamic_cast<plat::MemoryFileSystem*>(&g.services.files());
        ASSERT_NE(mem, nullptr);
        // For the music case the whole file is {"key_setting_music":0}: one setting off, the
        // others absent.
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
        // The sound key is not in the prepared file, so the fallback 1 holds unless this toggle
        // wrote to the wrong key.
        EXPECT_EQ(g.scene().prefs().GetInt("key_setting_sound", 1), 1);
    }
}

}  // namespace
