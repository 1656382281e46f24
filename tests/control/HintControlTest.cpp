// The hint as a player meets it: ten idle seconds of play, then the best first placement glows
// on the board and its shape pulses once; gone at the first touch; never in the tutorial, in
// rotate mode, under a popup or with the setting off; the "Hints" toggle among the settings.
#include <functional>
#include <map>

#include "control/ControlGame.h"
#include "engine/Graphic.h"
#include "game/MoveHint.h"
#include "game/PopupName.h"
#include "ui/UIManager.h"

namespace qmtest {
namespace {

using Json = nlohmann::json;

class HintControl : public ControlGame {
protected:
    void Begin(Json prefs = Json::object()) {
        Open(std::move(prefs));
        WaitTray();
    }
    Json Hint() { return State()["hint"]; }
    void Advance(double seconds) { Command({{"cmd", "advance"}, {"seconds", seconds}}); }
    qm::MoveHint& hint() { return *qm::MoveHint::Registered(); }
};

TEST_F(HintControl, GlowsAfterTenIdleSecondsAndGoesAtTheFirstTouch) {
    Begin();
    Advance(9.5);
    EXPECT_EQ(Hint()["shown"], false);
    Advance(1.0);  // the search takes a few frames after the tenth second
    Json h = Hint();
    ASSERT_EQ(h["shown"], true);
    const int slot = h["slot"].get<int>();
    ASSERT_GE(slot, 0);
    // The cells are free, as many as the shape's blocks, and each glows.
    qm::Shape* shape = Tray(slot);
    ASSERT_EQ(h["cells"].size(), shape->m_Blocks.size());
    for (const Json& c : h["cells"]) {
        qm::Tile* t = board().GetTile(c[0].get<int>(), c[1].get<int>());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Value, 0);
        EXPECT_TRUE(t->Block->IsGlowShown());
    }
    // The shape pulsed once and is back at its slot's size.
    Advance(1.0);
    EXPECT_FLOAT_EQ(shape->transform().LocalScale().x, gm().m_TrayScale);
    Json events = Command({{"cmd", "events"}})["events"];
    int shows = 0;
    for (const Json& e : events)
        if (e["kind"] == "hint" && e["action"] == "show") ++shows;
    EXPECT_EQ(shows, 1);

    // A touch anywhere takes it away and the wait starts again.
    Json cell = h["cells"][0];
    Down(Cell(cell[0].get<int>(), cell[1].get<int>()));
    Up(Cell(cell[0].get<int>(), cell[1].get<int>()));
    EXPECT_EQ(Hint()["shown"], false);
    EXPECT_FALSE(board().GetTile(cell[0].get<int>(), cell[1].get<int>())->Block->IsGlowShown());
    Advance(5);
    EXPECT_EQ(Hint()["shown"], false);
    Advance(6);
    EXPECT_EQ(Hint()["shown"], true);

    // Following the hint is a move the game takes.
    Json first = Command({{"cmd", "events"}})["events"].back();
    ASSERT_EQ(first["kind"], "hint");
    Json r = Command({{"cmd", "drop"}, {"slot", first["slot"]}, {"col", first["col"]}, {"row", first["row"]}});
    EXPECT_EQ(r["placed"], true);
    EXPECT_EQ(Hint()["shown"], false);
}

TEST_F(HintControl, NeverInTheTutorialInRotateModeUnderAPopupOrSwitchedOff) {
    struct Case {
        const char* name;
        Json prefs;
        std::function<void(HintControl&)> setup;
    };
    const std::vector<Case> cases{
        {"tutorial", {{"key_tutorial", 0}}, [](HintControl&) {}},
        {"setting off", {{"key_setting_hints", 0}}, [](HintControl&) {}},
        {"rotate mode", Json::object(),
         [](HintControl&) {
             qm::GameManager::Registered()->m_RotateCount = 1;
             qm::GameManager::Registered()->StartRotateMode();
         }},
        {"popup", Json::object(), [](HintControl&) { qm::UIManager::Instance()->ShowPopup(qm::PopupName::PopupSetting); }},
    };
    for (const Case& c : cases) {
        Begin(c.prefs);
        c.setup(*this);
        Advance(15);
        Json h = Hint();
        EXPECT_EQ(h["shown"], false) << c.name;
        EXPECT_EQ(h["searching"], false) << c.name;
        EXPECT_TRUE(h["cells"].empty()) << c.name;
        session.reset();
        app.reset();
    }

    // A hint that shows goes when a popup opens, and the wait starts over once it closes.
    Begin();
    Advance(11);
    ASSERT_EQ(Hint()["shown"], true);
    qm::UIManager::Instance()->ShowPopup(qm::PopupName::PopupSetting);
    Advance(0.1);
    EXPECT_EQ(Hint()["shown"], false);
    qm::UIManager::Instance()->HidePopup(qm::PopupName::PopupSetting);
    Advance(2);
    EXPECT_EQ(Hint()["shown"], false);
    Advance(10);
    EXPECT_EQ(Hint()["shown"], true);
}

TEST_F(HintControl, TheHintsToggleSitsBesideSoundAndMusic) {
    Begin();
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonSetting"}})["ok"].get<bool>());
    Advance(1);
    Json s = Command({{"cmd", "state"}});
    std::map<std::string, double> y;
    for (const Json& b : s["buttons"]) y[b["name"].get<std::string>()] = b["y"].get<double>();
    ASSERT_TRUE(y.count("ButtonHints"));
    EXPECT_DOUBLE_EQ(y["ButtonHints"], y["ButtonSound"]);
    EXPECT_DOUBLE_EQ(y["ButtonHints"], y["ButtonMusic"]);
    eng::GameObject* toggle = scene().Find("ButtonHints");
    ASSERT_NE(toggle, nullptr);
    eng::Image* img = toggle->GetComponent<eng::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite(), hint().m_IconOn);

    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonHints"}})["ok"].get<bool>());
    EXPECT_EQ(Command({{"cmd", "prefs"}})["prefs"]["key_setting_hints"], 0);
    EXPECT_EQ(img->sprite(), hint().m_IconOff);
    EXPECT_EQ(Hint()["enabled"], false);
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonResume"}})["ok"].get<bool>());
    Advance(15);
    EXPECT_EQ(Hint()["shown"], false);
}

}  // namespace
}  // namespace qmtest
