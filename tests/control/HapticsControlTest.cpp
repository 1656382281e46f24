// The buzz under the finger as a player meets it: a short pulse when a shape lands, a stronger
// pattern when lines clear, nothing with the "Vibration" setting off or on a device without a
// motor; the toggle among the settings, and the setting in `state`.
#include <map>

#include "audio/HapticFeedback.h"
#include "control/ControlGame.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "platform/null/RecordingHaptics.h"

namespace qmtest {
namespace {

using Json = nlohmann::json;
using Patterns = std::vector<std::vector<int>>;

class HapticsControl : public ControlGame {
protected:
    plat::RecordingHaptics* motor = nullptr;

    void Begin(Json prefs, bool available) {
        auto h = std::make_unique<plat::RecordingHaptics>(available);
        motor = h.get();
        services.SetHaptics(std::move(h));
        Open(std::move(prefs));
        Command({{"cmd", "advance"}, {"frames", 60}});
    }
    Json Drop(int slot, int col, int row) { return Command({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}}); }
    // A single block in slot 1 and a row with one gap: the drop at (5, 4) clears that row.
    Json DropThatClears() {
        gm().GenerateTrayTutorial(0);
        Command({{"cmd", "advance"}, {"frames", 60}});
        LayBoard({"........", "........", "........", "#####.##", "........", "........", "........", "........"});
        return Drop(1, 5, 4);
    }
    std::vector<std::string> HapticEvents() {
        std::vector<std::string> out;
        const Json all = Command({{"cmd", "events"}});
        for (const Json& e : all["events"])
            if (e["kind"] == "haptic") out.push_back(e["name"].get<std::string>());
        return out;
    }
};

TEST_F(HapticsControl, APlacementPulsesAndAClearBuzzesHarderOnlyWhenOn) {
    const Patterns place{qm::HapticFeedback::kPlacePattern};
    const Patterns placeAndClear{qm::HapticFeedback::kPlacePattern, qm::HapticFeedback::kClearPattern};
    struct Case {
        const char* name;
        Json prefs;
        bool available;
        bool on;
    };
    const std::vector<Case> cases{
        {"on by default", Json::object(), true, true},
        {"stored on", {{"key_setting_haptics", 1}}, true, true},
        {"switched off", {{"key_setting_haptics", 0}}, true, false},
        {"an unreadable setting reads off", {{"key_setting_haptics", 7}}, true, false},
        {"no motor", Json::object(), false, false},
        // The reminders' old switch is another setting: it does not silence the buzz.
        {"reminders off", {{"key_setting_vibrate", 0}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.prefs, c.available);
        Json st = Command({{"cmd", "state"}});
        EXPECT_EQ(st["haptics"], (Json{{"enabled", c.on}, {"available", c.available}}));
        HapticEvents();  // forget the start's events

        // The clear's pattern is stronger: longer in all and more than one beat.
        ASSERT_EQ(Drop(1, 3, 4)["placed"], true);  // an empty board: no line
        EXPECT_EQ(motor->Patterns(), c.on ? place : Patterns{});
        motor->Clear();
        ASSERT_EQ(DropThatClears()["placed"], true);
        EXPECT_EQ(motor->Patterns(), c.on ? placeAndClear : Patterns{});
        EXPECT_EQ(HapticEvents(), c.on ? (std::vector<std::string>{"place", "place", "clear"}) : std::vector<std::string>{});
        session.reset();
        app.reset();
    }
    int placeMs = 0, clearMs = 0;
    for (int ms : qm::HapticFeedback::kPlacePattern) placeMs += ms;
    for (std::size_t i = 0; i < qm::HapticFeedback::kClearPattern.size(); i += 2) clearMs += qm::HapticFeedback::kClearPattern[i];
    EXPECT_GT(clearMs, placeMs);
    EXPECT_GT(qm::HapticFeedback::kClearPattern.size(), 1u);
}

TEST_F(HapticsControl, TheVibrationToggleSitsBesideSoundAndMusic) {
    Begin(Json::object(), true);
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonSetting"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 1}});
    std::map<std::string, Json> at;
    const Json st = Command({{"cmd", "state"}});
    for (const Json& b : st["buttons"]) at[b["name"].get<std::string>()] = b;
    ASSERT_TRUE(at.count("ButtonHaptics"));
    EXPECT_DOUBLE_EQ(at["ButtonHaptics"]["y"], at["ButtonSound"]["y"]);
    EXPECT_GT(at["ButtonHaptics"]["x"].get<double>(), at["ButtonMusic"]["x"].get<double>());
    EXPECT_LT(at["ButtonHaptics"]["x"].get<double>(), at["ButtonVibrate"]["x"].get<double>());
    qm::HapticFeedback& haptics = *qm::HapticFeedback::Registered();
    eng::Image* img = scene().Find("ButtonHaptics")->GetComponent<eng::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite(), haptics.m_IconOn);

    // Off: stored, shown, in `state`, and the reminders' setting untouched.
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonHaptics"}})["ok"].get<bool>());
    Json prefs = Command({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["key_setting_haptics"], 0);
    EXPECT_FALSE(prefs.contains("key_setting_vibrate"));
    EXPECT_EQ(img->sprite(), haptics.m_IconOff);
    EXPECT_EQ(Command({{"cmd", "state"}})["haptics"]["enabled"], false);
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonResume"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_EQ(Drop(1, 3, 4)["placed"], true);
    EXPECT_TRUE(motor->Patterns().empty());

    // On again, and the next start shows it on.
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonSetting"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonHaptics"}})["ok"].get<bool>());
    EXPECT_EQ(img->sprite(), haptics.m_IconOn);
    EXPECT_EQ(Command({{"cmd", "prefs"}})["prefs"]["key_setting_haptics"], 1);
}

TEST_F(HapticsControl, WithoutAMotorTheToggleShowsOffAndTakesNoPress) {
    Begin(Json::object(), false);
    ASSERT_TRUE(Command({{"cmd", "click"}, {"button", "ButtonSetting"}})["ok"].get<bool>());
    Command({{"cmd", "advance"}, {"seconds", 1}});
    const Json st = Command({{"cmd", "state"}});
    bool listed = false, sound = false;
    for (const Json& b : st["buttons"]) {
        listed = listed || b["name"] == "ButtonHaptics";
        sound = sound || b["name"] == "ButtonSound";
    }
    EXPECT_TRUE(sound);  // the panel is open
    EXPECT_FALSE(listed);
    EXPECT_EQ(Command({{"cmd", "click"}, {"button", "ButtonHaptics"}})["ok"], false);
    eng::GameObject* toggle = scene().Find("ButtonHaptics");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->ActiveInHierarchy());
    EXPECT_EQ(toggle->GetComponent<eng::Image>()->sprite(), qm::HapticFeedback::Registered()->m_IconOff);
    EXPECT_FALSE(Command({{"cmd", "prefs"}})["prefs"].contains("key_setting_haptics"));
}

}  // namespace
}  // namespace qmtest
