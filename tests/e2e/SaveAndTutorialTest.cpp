// The real binary: a move survives the game being killed right after it, and the tutorial plays
// through from a fresh data folder into the first real game.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

#include "e2e/GameProcess.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

namespace {

// Restart tests call this twice with the same folder, which is what carries the saved data from
// one process to the next.
std::vector<std::string> ControlArgs(const TempDir& dir) { return {"--headless", "--control", "--data-dir", dir.path()}; }

using Cells = std::vector<std::pair<int, int>>;

// The cell for blocks[0] that puts the shape's blocks on `targets` (same shape, any anchor).
std::pair<int, int> AnchorFor(const json& blocks, const Cells& targets) {
    // The start value is larger than any board coordinate, so the first block or target replaces
    // it.
    int bx = 1 << 20, by = 1 << 20, tx = 1 << 20, ty = 1 << 20;
    for (const json& b : blocks) bx = std::min(bx, b["x"].get<int>()), by = std::min(by, b["y"].get<int>());
    for (auto [x, y] : targets) tx = std::min(tx, x), ty = std::min(ty, y);
    // Lines up the lowest corners of shape and targets, then adds the first block's offset from
    // its corner. With targets starting at column 3, a shape starting at x = 1 and a first block
    // at x = 2, the column is 3 + 2 - 1 = 4.
    return {tx + blocks[0]["x"].get<int>() - bx, ty + blocks[0]["y"].get<int>() - by};
}

// The shape's blocks moved to the origin, sorted.
Cells Normalised(const json& blocks) {
    // Removing the offset and the block order lets two shapes be compared with ==; rotations of a
    // shape still differ unless it is symmetric.
    Cells c;
    int bx = 1 << 20, by = 1 << 20;
    for (const json& b : blocks) bx = std::min(bx, b["x"].get<int>()), by = std::min(by, b["y"].get<int>());
    for (const json& b : blocks) c.push_back({b["x"].get<int>() - bx, b["y"].get<int>() - by});
    std::sort(c.begin(), c.end());
    return c;
}

// Keeps only the value and star of each cell, in board order, so that a comparison of two boards
// ignores screen positions and the enabled flag.
json Cellwise(const json& state) {
    json out = json::array();
    for (const json& col : state["board"]["cells"]) {
        json c = json::array();
        for (const json& cell : col) c.push_back({cell["value"], cell["star"]});
        out.push_back(c);
    }
    return out;
}

bool HasButton(const json& state, const std::string& name) {
    for (const json& b : state["buttons"])
        if (b["name"] == name) return true;
    return false;
}

}  // namespace

TEST(SavedGameE2E, AMoveSurvivesTheGameBeingKilledRightAfterIt) {
    TempDir dir;
    {
        // The inner scope closes the stream, so the file is fully written before the game starts
        // and reads it.
        std::ofstream(dir.path() + "/prefs.json") << R"({"key_tutorial":4})";
    }
    json before;
    {
        GameProcess game(ControlArgs(dir));
        ASSERT_TRUE(game.Started());
        game.Send({{"cmd", "advance"}, {"seconds", 1}});
        json s = game.Send({{"cmd", "state"}});
        // Put slot 0's shape into the bottom-left corner of the empty board.
        const json& blocks = s["tray"][0]["blocks"];
        // A drop is addressed by the first block, which need not be the leftmost or lowest one.
        // Subtracting the minimum gives its cell when the shape touches column 0 and row 0: a
        // first block at x = 2 in a shape starting at 1 goes to column 1.
        int minX = 1 << 20, minY = 1 << 20;
        for (const json& b : blocks) minX = std::min(minX, b["x"].get<int>()), minY = std::min(minY, b["y"].get<int>());
        json a = game.Send({{"cmd", "drop"}, {"slot", 0}, {"col", blocks[0]["x"].get<int>() - minX}, {"row", blocks[0]["y"].get<int>() - minY}});
        ASSERT_EQ(a["placed"], true) << a.dump();
        // No frames are advanced between the drop and the kill, and SIGKILL cannot be caught, so
        // the game gets no chance to save on its way out.
        before = game.Send({{"cmd", "state"}});
        game.Kill(SIGKILL);
    }
    // With a score of zero, a restart that lost the saved game could still match on score.
    ASSERT_GT(before["score"].get<int>(), 0);
    GameProcess game(ControlArgs(dir));
    ASSERT_TRUE(game.Started());
    game.Send({{"cmd", "advance"}, {"seconds", 1}});
    json after = game.Send({{"cmd", "state"}});
    EXPECT_EQ(Cellwise(after), Cellwise(before));
    EXPECT_EQ(after["score"], before["score"]);
    ASSERT_EQ(after["tray"].size(), 3u);
    EXPECT_EQ(after["tray"][0]["placed"], true);
    // Comparing ids and blocks tells the restored tray from a newly dealt one that also has two
    // shapes left.
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(after["tray"][k]["placed"], false) << k;
        EXPECT_EQ(after["tray"][k]["id"], before["tray"][k]["id"]) << k;
        EXPECT_EQ(after["tray"][k]["blocks"], before["tray"][k]["blocks"]) << k;
    }
    json prefs = game.Send({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["key_first_time"], 1);
}

TEST(TutorialE2E, PlaysThroughFromAFreshDataFolderIntoTheFirstGame) {
    TempDir dir;
    GameProcess game(ControlArgs(dir));
    ASSERT_TRUE(game.Started());
    // The cells to fill at each step, as column and row: a single cell, two stacked, three in a
    // row, then an L.
    const Cells holes[4] = {{{5, 4}}, {{6, 3}, {6, 4}}, {{3, 3}, {4, 3}, {5, 3}}, {{3, 3}, {3, 4}, {4, 3}}};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        game.Send({{"cmd", "advance"}, {"seconds", 1}});
        json s = game.Send({{"cmd", "state"}});
        // The whole object is compared, so an extra or missing field fails as well as a wrong
        // step.
        EXPECT_EQ(s["tutorial"], json({{"current", step}, {"doing", true}}));
        // Only the step's holes are free and enabled; nothing drops anywhere else.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                const json& c = s["board"]["cells"][x][y];
                // A hole must be empty and an enabled cell elsewhere must be filled. A disabled
                // cell outside the holes may hold anything, as it takes no drop.
                const bool hole = std::find(holes[step].begin(), holes[step].end(), std::make_pair(x, y)) != holes[step].end();
                if (hole) {
                    EXPECT_EQ(c["value"], 0) << x << "," << y;
                } else if (c["enable"].get<bool>()) {
                    EXPECT_NE(c["value"], 0) << x << "," << y;
                }
            }
        // The outer slots count as placed, which leaves the middle one as the only shape to play.
        EXPECT_EQ(s["tray"][0]["placed"], true);
        EXPECT_EQ(s["tray"][2]["placed"], true);
        ASSERT_EQ(s["tray"][1]["placed"], false);
        EXPECT_FALSE(HasButton(s, "ButtonSetting"));  // no pause during the tutorial
        if (step == 0) {
            // The hole is at column 5, one to the right. The refused drop must also leave the
            // shape in its slot, because the real drop below uses it.
            json miss = game.Send({{"cmd", "drop"}, {"slot", 1}, {"col", 4}, {"row", 4}});
            EXPECT_EQ(miss["placed"], false);  // a filled cell of the row
        }
        if (step == 3) {
            // The stars of steps 1 and 2 gave exactly one rotation: spend it, then turn the L.
            EXPECT_EQ(s["rotateCount"], 1);
            const json& rb = s["rotateButton"];
            // Down and up at one point make a tap. The button comes first, then each tap on the
            // shape in the loop turns it.
            game.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", rb["x"]}, {"y", rb["y"]}});
            game.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", rb["x"]}, {"y", rb["y"]}});
            // The last set of holes moved to the origin and sorted, the same form that Normalised
            // returns.
            const Cells wanted{{0, 0}, {0, 1}, {1, 0}};
            // Four quarter turns bring a shape back to where it began, so the limit stops the loop
            // if the wanted form never appears; the assertion after it then fails.
            for (int turn = 0; turn < 4 && Normalised(s["tray"][1]["blocks"]) != wanted; ++turn) {
                const json& t = s["tray"][1];
                game.Send({{"cmd", "pointer"}, {"action", "down"}, {"x", t["x"]}, {"y", t["y"]}});
                game.Send({{"cmd", "pointer"}, {"action", "up"}, {"x", t["x"]}, {"y", t["y"]}});
                game.Send({{"cmd", "advance"}, {"frames", 5}});
                // The state must be read again for the loop condition to see the turned blocks. It
                // also replaces the data that t and rb refer to, so neither may be used after this
                // line.
                s = game.Send({{"cmd", "state"}});
            }
            ASSERT_EQ(Normalised(s["tray"][1]["blocks"]), wanted);
        }
        // The anchor is worked out from the latest state, as a turn in the last step may have
        // changed the block positions.
        auto [c, r] = AnchorFor(s["tray"][1]["blocks"], holes[step]);
        json a = game.Send({{"cmd", "drop"}, {"slot", 1}, {"col", c}, {"row", r}});
        ASSERT_EQ(a["placed"], true) << a.dump();
        // Read before any further advance, so the cells must be enabled as soon as the drop has
        // been answered.
        json after = game.Send({{"cmd", "state"}});
        // The mask is lifted at once.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) EXPECT_EQ(after["board"]["cells"][x][y]["enable"], true);
        // Gives the game time to move on; the next round expects the following step, and after the
        // last round the tutorial must be over.
        game.Send({{"cmd", "advance"}, {"seconds", 2.2}});
    }
    json s = game.Send({{"cmd", "state"}});
    EXPECT_EQ(s["tutorial"], json({{"current", 4}, {"doing", false}}));
    EXPECT_GT(s["score"].get<int>(), 0);  // the tutorial's points carry into the first game
    // All three slots are open now, unlike in the tutorial, where only the middle one was.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s["tray"][k]["placed"], false) << k;
    EXPECT_TRUE(HasButton(s, "ButtonSetting"));  // the pause button is back
    json prefs = game.Send({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["key_tutorial"], 4);

    // The next start is a real game: no tutorial, the board empty of the tutorial's masks.
    EXPECT_EQ(game.CloseAndWait(), 0);
    // Started on the same folder, so it sees the finished tutorial stored by the first process.
    GameProcess again(ControlArgs(dir));
    json s2 = again.Send({{"cmd", "state"}});
    EXPECT_EQ(s2["tutorial"]["doing"], false);
}

TEST(TutorialE2E, ClosingInTheMiddleStartsItAgainAtStepZero) {
    TempDir dir;
    {
        GameProcess game(ControlArgs(dir));
        game.Send({{"cmd", "advance"}, {"seconds", 1}});
        json s = game.Send({{"cmd", "state"}});
        // The first step's only hole, the same cell as in the full run.
        auto [c, r] = AnchorFor(s["tray"][1]["blocks"], {{5, 4}});
        ASSERT_EQ(game.Send({{"cmd", "drop"}, {"slot", 1}, {"col", c}, {"row", r}})["placed"], true);
        game.Send({{"cmd", "advance"}, {"seconds", 2.2}});
        // Shows that the tutorial really had moved past its first step; otherwise the zero after
        // the restart would prove nothing.
        ASSERT_EQ(game.Send({{"cmd", "state"}})["tutorial"]["current"], 1);
        EXPECT_EQ(game.CloseAndWait(), 0);
    }
    // The first process has exited in the inner scope, so two games never use the folder at once.
    GameProcess game(ControlArgs(dir));
    json s = game.Send({{"cmd", "state"}});
    EXPECT_EQ(s["tutorial"], json({{"current", 0}, {"doing", true}}));
}
