// The ads in the whole game, driven as a script drives it: the `ads` command and state, the test
// ad screen, the continue panel at game over, and rewards paid into the real game controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdController.h"
#include "ads/PanelPlayOn.h"
#include "control/ControlSession.h"
#include "game/GameManager.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/WallClock.h"
#include "scene/GameApp.h"
#include "shapes/Shape.h"
#include "shapes/ShapeBlock.h"

namespace {

using Json = nlohmann::json;
using qm::RewardVideoType;

class AdsInGame : public ::testing::Test {
protected:
    plat::Services services;
    plat::SimulatedAdNetwork* net = nullptr;
    plat::VirtualWallClock* clock = nullptr;
    std::unique_ptr<qm::GameApp> app;
    std::unique_ptr<qm::ControlSession> session;

    void Begin(plat::AdSettings settings = plat::AdSettings{}, Json prefs = Json{{"key_tutorial", 4}}) {
        auto n = std::make_unique<plat::SimulatedAdNetwork>(settings);
        net = n.get();
        services.SetAds(std::move(n));
        auto c = std::make_unique<plat::VirtualWallClock>(plat::LocalDateTime{2026, 1, 1, 12, 0, 0});
        clock = c.get();
        services.SetWallClock(std::move(c));
        services.files().WriteAtomic(services.files().DataDir() + "/prefs.json", prefs.dump(), false);
        // A deal whose first-fit games reach the continue offer before a rotation could save
        // them (the helper below never turns a shape, so a suggested turn would hold it up).
        qm::GameOptions options;
        options.seed = 4;
        app = std::make_unique<qm::GameApp>(services, options);
        app->Start();
        session = std::make_unique<qm::ControlSession>(*app, clock);
    }
    void TearDown() override {
        session.reset();
        app.reset();
    }

    Json Cmd(const Json& r) { return Json::parse(session->HandleLine(r.dump())); }
    Json State() { return Cmd({{"cmd", "state"}}); }
    void Advance(double seconds) { Cmd({{"cmd", "advance"}, {"seconds", seconds}}); }
    // With no field the elements must be strings themselves; with one, each element must be an
    // object holding that field as a string.
    std::vector<std::string> Names(const Json& list, const char* field = nullptr) {
        std::vector<std::string> out;
        for (const Json& e : list) out.push_back(field ? e[field].get<std::string>() : e.get<std::string>());
        return out;
    }
    bool Has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }
    std::vector<std::string> Buttons() { return Names(State()["buttons"], "name"); }
    std::vector<std::string> Popups() { return Names(State()["popups"]); }
    /// Events since the last call (of every kind), as "kind name action" or "kind ad action".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        // The answer is kept in a named variable because looping directly over a member of Cmd's
        // temporary result would leave the loop with a dangling reference.
        const Json answer = Cmd({{"cmd", "events"}});
        for (const Json& e : answer["events"]) {
            // An ad event is named by its ad, any other by its name. An event with neither yields
            // an empty name, and one without an action ends after the name.
            std::string who = e.contains("ad") ? e["ad"].get<std::string>() : e.value("name", std::string());
            std::string line = e["kind"].get<std::string>();
            line += ' ';
            line += who;
            if (e.contains("action")) {
                line += ' ';
                line += e["action"].get<std::string>();
            }
            out.push_back(line);
        }
        return out;
    }
    /// Events of one kind since the last call (others are dropped), as "name action" or "ad action".
    std::vector<std::string> Events(const std::string& kind) {
        std::vector<std::string> out;
        const Json answer = Cmd({{"cmd", "events"}});
        for (const Json& e : answer["events"]) {
            // The filter runs after the command has fetched the whole batch, so a test that needs
            // two kinds must use the overload without an argument.
            if (e["kind"] != kind) continue;
            std::string who = e.contains("ad") ? e["ad"].get<std::string>() : e.value("name", std::string());
            if (e.contains("action")) {
                who += ' ';
                who += e["action"].get<std::string>();
            }
            out.push_back(who);
        }
        return out;
    }

    /// Plays first-fit moves until the continue is offered (or `maxMoves` were made).
    bool PlayUntilContinueOffered(int maxMoves = 400) {
        for (int m = 0; m < maxMoves; ++m) {
            Json s = State();
            if (Has(Names(s["popups"]), "PopupPlayOn")) return true;
            // Any other open popup ends the play at once with false, which the callers'
            // ASSERT_TRUE reports.
            if (!s["popups"].empty()) return false;
            bool moved = false;
            // At most one shape is placed per pass: moved ends all three loops, so the next choice
            // is made on a freshly read board and tray.
            for (int k = 0; k < static_cast<int>(s["tray"].size()) && !moved; ++k) {
                const Json& t = s["tray"][k];
                if (!t["present"].get<bool>() || t["placed"].get<bool>() || !t["appear"].get<bool>()) continue;
                const Json& b = s["board"];
                const int w = b["width"], h = b["height"];
                for (int c = 0; c < w && !moved; ++c) {
                    for (int r = 0; r < h && !moved; ++r) {
                        bool fits = true;
                        for (const Json& blk : t["blocks"]) {
                            int x = c + blk["x"].get<int>(), y = r + blk["y"].get<int>();
                            // The bounds are tested before the cell is read, so an index off the
                            // board is never used. On a board 8 wide, origin column 7 with a block
                            // at offset 1 gives x = 8 and is rejected.
                            if (x < 0 || y < 0 || x >= w || y >= h || b["cells"][x][y]["value"] != 0) fits = false;
                        }
                        if (!fits) continue;
                        // The drop names the cell for the shape's first block, not for the origin
                        // being scanned. With origin (2, 3) and a first block at offset (1, 0), it
                        // sends column 3, row 3.
                        Json a = Cmd({{"cmd", "drop"}, {"slot", k}, {"col", c + t["blocks"][0]["x"].get<int>()},
                                      {"row", r + t["blocks"][0]["y"].get<int>()}});
                        // A refused drop leaves moved false, so the scan goes on to the next cell.
                        moved = a.value("placed", false);
                    }
                }
            }
            // Nothing could be placed: half a second lets shapes finish appearing or the continue
            // offer open. The wait uses up one of maxMoves, so 400 passes without a move cover 200
            // seconds.
            if (!moved) Advance(0.5);
        }
        // The last pass may have opened the offer after its own check, so it is looked for once
        // more.
        return Has(Popups(), "PopupPlayOn");
    }
};

TEST_F(AdsInGame, AdsCommandSetsAnySubsetAndRejectsBadInput) {
    Begin();
    Json a = Cmd({{"cmd", "ads"}, {"fill", {{"rewarded", false}}}, {"latency", 3}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    // The answer carries all three fill settings though only one was sent, which shows that the
    // other two kept their values. The extra parentheses stop the macro from splitting at the
    // commas inside the braces.
    EXPECT_EQ(a["fill"], (Json{{"banner", true}, {"interstitial", true}, {"rewarded", false}}));
    EXPECT_EQ(a["latency"], 3.0);
    EXPECT_EQ(a["fail"], false);
    a = Cmd({{"cmd", "ads"}, {"fail", true}});
    EXPECT_EQ(a["fail"], true);
    EXPECT_EQ(a["latency"], 3.0);  // what was not named stays
    EXPECT_EQ(net->Settings()->fillRewarded, false);

    struct Bad {
        Json request;
        const char* error;
    };
    // Errors are matched as substrings. The last two requests are well formed and are refused only
    // because no ad is up.
    const Bad bad[] = {
        {{{"cmd", "ads"}, {"fill", true}}, "wrong type: fill"},
        {{{"cmd", "ads"}, {"fill", {{"video", true}}}}, "bad value: fill.video"},
        {{{"cmd", "ads"}, {"fill", {{"banner", 1}}}}, "wrong type: fill.banner"},
        {{{"cmd", "ads"}, {"latency", -1}}, "bad value: latency"},
        {{{"cmd", "ads"}, {"latency", "slow"}}, "wrong type: latency"},
        {{{"cmd", "ads"}, {"fail", "yes"}}, "wrong type: fail"},
        {{{"cmd", "ads"}, {"action", "skip"}}, "bad value: action"},
        {{{"cmd", "ads"}, {"action", "close"}}, "no ad is being shown"},
        {{{"cmd", "ads"}, {"action", "reward"}}, "no ad is being shown"},
    };
    for (const Bad& b : bad) {
        Json r = Cmd(b.request);
        EXPECT_FALSE(r["ok"].get<bool>()) << b.request.dump();
        EXPECT_NE(r.value("error", std::string()).find(b.error), std::string::npos) << r.dump();
    }
    EXPECT_EQ(net->Settings()->latency, 3.0);  // a refused request changes nothing
    EXPECT_EQ(net->Settings()->fail, true);
}

TEST_F(AdsInGame, TestAdCoversTheGameAndClosesByItsButtonOrTheBackKey) {
    Begin();
    Advance(1);
    Json s = State();
    EXPECT_EQ(s["ads"]["showing"], nullptr);
    EXPECT_EQ(s["ads"]["rewardedLoaded"], true);
    // Copied, because s is read again below and the press needs the place where the shape lay
    // before the ad came up.
    const Json slot = s["tray"][0];
    // Discards the events of the start-up loads, so the list compared below begins with the show.
    Events("ad");

    qm::AdController::Registered()->ForceShowInterstitial();
    Advance(3.5);  // the waiting popup's timer is over; the ad alone covers the game
    s = State();
    EXPECT_EQ(s["ads"]["showing"], "interstitial");
    EXPECT_TRUE(s["popups"].empty());
    std::vector<std::string> buttons = Names(s["buttons"], "name");
    EXPECT_EQ(buttons, (std::vector<std::string>{"ButtonAdClose", "ButtonAdLearnMore"}));  // nothing below
    // A press on the ad where a tray shape lies picks nothing.
    Cmd({{"cmd", "pointer"}, {"action", "down"}, {"x", slot["x"]}, {"y", slot["y"]}});
    Advance(0.3);
    EXPECT_EQ(State()["selected"], 0);
    Cmd({{"cmd", "pointer"}, {"action", "up"}, {"x", slot["x"]}, {"y", slot["y"]}});
    EXPECT_FALSE(Cmd({{"cmd", "ads"}, {"action", "reward"}})["ok"].get<bool>());  // not a rewarded ad

    ASSERT_TRUE(Cmd({{"cmd", "click"}, {"button", "ButtonAdClose"}})["ok"].get<bool>());
    Advance(0.1);
    EXPECT_EQ(State()["ads"]["showing"], nullptr);
    // Closing is followed by a request for the next interstitial, which the second half of this
    // test then shows.
    EXPECT_EQ(Events("ad"), (std::vector<std::string>{"interstitial show", "interstitial closed", "interstitial request"}));
    EXPECT_FALSE(Has(Popups(), "PopupQuit"));

    // The back key closes an ad as well, and only the ad.
    Advance(1);
    qm::AdController::Registered()->ForceShowInterstitial();
    Advance(4);
    Cmd({{"cmd", "key"}, {"key", "back"}});
    Advance(0.5);
    EXPECT_EQ(State()["ads"]["showing"], nullptr);
    EXPECT_FALSE(Has(Popups(), "PopupQuit"));
}

TEST_F(AdsInGame, ContinuePanelCountsDownAndDeclinesOnceWhenTheTimeRunsOut) {
    Begin();
    ASSERT_TRUE(PlayUntilContinueOffered());
    // Empties the events of the moves played so far, so the counts at the end cover only the
    // offer.
    Events();
    EXPECT_FALSE(Has(Buttons(), "ButtonNoThanks"));
    EXPECT_TRUE(Has(Buttons(), "ButtonPlayOn"));
    Advance(2.1);
    EXPECT_TRUE(Has(Buttons(), "ButtonNoThanks"));
    // The offer has now been open for 2.1 + 7.5 = 9.6 seconds and must still stand; the next 0.6
    // brings it to 10.2, past its end.
    Advance(7.5);
    EXPECT_TRUE(Has(Popups(), "PopupPlayOn"));
    Advance(0.6);
    EXPECT_FALSE(Has(Popups(), "PopupPlayOn"));
    EXPECT_FALSE(State()["playing"].get<bool>());
    // Leaves time for a second decline, which would raise the counts below to 2.
    Advance(5);
    std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "popup PopupPlayOn hide"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "sound Lose"), 1);  // one fade
}

TEST_F(AdsInGame, ContinueByVideoClearsTheBoardAndTheCountdownHoldsWhileTheAdShows) {
    Begin();
    ASSERT_TRUE(PlayUntilContinueOffered());
    Advance(3);
    qm::PanelPlayOn* panel = qm::PanelPlayOn::Registered();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Cmd({{"cmd", "click"}, {"button", "ButtonPlayOn"}})["ok"].get<bool>());
    Json s = State();
    EXPECT_EQ(s["ads"]["showing"], "rewarded");
    EXPECT_EQ(s["ads"]["rewardType"], "PLAY_ON");
    // Read once the ad is up, since the countdown ran until then.
    const float left = panel->wait;
    Advance(3);
    EXPECT_FLOAT_EQ(panel->wait, left);  // held behind the ad
    EXPECT_TRUE(Has(Popups(), "PopupPlayOn"));
    // The reward is paid while the ad is still open: the offer closes here, and the later close
    // must not pay again.
    ASSERT_TRUE(Cmd({{"cmd", "ads"}, {"action", "reward"}})["ok"].get<bool>());
    Advance(0.2);
    s = State();
    // Either flag will do this soon after the reward; both are required after the long wait below.
    EXPECT_TRUE(s["playOn"].get<bool>() || s["playing"].get<bool>());
    EXPECT_FALSE(Has(Names(s["popups"]), "PopupPlayOn"));
    EXPECT_EQ(s["ads"]["rewardType"], "NONE");
    ASSERT_TRUE(Cmd({{"cmd", "ads"}, {"action", "close"}})["ok"].get<bool>());
    Advance(12);  // long past the countdown: no decline follows
    s = State();
    EXPECT_TRUE(s["playing"].get<bool>());
    EXPECT_TRUE(s["playOn"].get<bool>());
    EXPECT_EQ(qm::AdController::Registered()->RewardsPaid(), 1);
}

TEST_F(AdsInGame, RotationAndMagicBlockArePaidIntoTheGameAndTrayTheyWereBoughtIn) {
    plat::AdSettings s;
    s.rewardSeconds = 1e6;  // rewards only when the test says
    Begin(s);
    Advance(1);
    qm::AdController* ads = qm::AdController::Registered();
    qm::GameManager* gm = qm::GameManager::Registered();
    ASSERT_NE(gm, nullptr);

    // A rotation bought in this game: paid (six stars, then rotate mode).
    ads->ShowRewardVideo(RewardVideoType::ROTATE);
    Advance(0.5);
    Cmd({{"cmd", "ads"}, {"action", "reward"}});
    Advance(0.2);
    EXPECT_TRUE(gm->m_Rotating);
    // A reward does not close the ad, so it is closed here, and the second that follows gives the
    // next rewarded ad time to load.
    Cmd({{"cmd", "ads"}, {"action", "close"}});
    Advance(1);

    // A rotation bought, then a new game before the reward: nothing is paid into the new game.
    gm->m_Rotating = false;
    ads->ShowRewardVideo(RewardVideoType::ROTATE);
    Advance(0.5);
    gm->Reset();
    Advance(0.5);
    // Read after the reset has settled, so a payment of stars into the new game would show as a
    // difference.
    const int stars = gm->m_Star;
    Cmd({{"cmd", "ads"}, {"action", "reward"}});
    Advance(0.2);
    EXPECT_FALSE(gm->m_Rotating);
    EXPECT_EQ(gm->m_Star, stars);
    Cmd({{"cmd", "ads"}, {"action", "close"}});
    Advance(1);

    // The magic block for a shape whose tray is replaced meanwhile: the new tray is untouched.
    ASSERT_FALSE(gm->m_TrayBlocks.empty());
    gm->m_CurrentMagicBlock = gm->m_TrayBlocks[0];
    ads->ShowRewardVideo(RewardVideoType::GOLDEN_BLOCK);
    Advance(0.5);
    gm->GenerateTray();
    Advance(0.5);
    Cmd({{"cmd", "ads"}, {"action", "reward"}});
    Advance(0.2);
    // Looks at the new tray's shapes only; the shape that was offered belonged to the replaced
    // tray.
    for (qm::Shape* shape : gm->m_TrayBlocks) EXPECT_NE(shape->m_Value, 999);
    Cmd({{"cmd", "ads"}, {"action", "close"}});
    Advance(1);

    // And for a shape still in its tray: it becomes the magic block.
    qm::Shape* offered = gm->m_TrayBlocks[1];
    gm->m_CurrentMagicBlock = offered;
    ads->ShowRewardVideo(RewardVideoType::GOLDEN_BLOCK);
    Advance(0.5);
    Cmd({{"cmd", "ads"}, {"action", "reward"}});
    Advance(0.2);
    EXPECT_EQ(offered->m_Value, 999);
    // Paid are the first rotation and the last magic block; dropped are the rotation overtaken by
    // the reset and the block whose tray was replaced.
    EXPECT_EQ(ads->RewardsPaid(), 2);
    EXPECT_EQ(ads->RewardsDropped(), 2);
}

// The first touch of a shape that fits nowhere and shows its video badge opens the magic block's
// introduction on the play screen (the dealt shape was made by the scene's own template).
TEST_F(AdsInGame, TheFirstMagicBlockOfferOpensItsIntroduction) {
    Begin();
    Advance(1);
    qm::GameManager* gm = qm::GameManager::Registered();
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->m_TrayBlocks.empty());
    qm::Shape* shape = gm->m_TrayBlocks[0];
    ASSERT_NE(shape->m_Video, nullptr);
    shape->canFit = false;
    shape->m_Video->SetActive(true);
    shape->FollowTouch();
    Advance(0.5);
    EXPECT_TRUE(Has(Popups(), "PopupMagicBlock"));
    EXPECT_EQ(gm->m_CurrentMagicBlock, shape);
}

}  // namespace
