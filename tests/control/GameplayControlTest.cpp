// The gameplay as a script sees it: counters, board, tray and rotate button in `state`, and the
// `drop` command.
#include "control/ControlGame.h"
#include "ui/UIManager.h"

namespace qmtest {
namespace {

using Json = nlohmann::json;

class GameplayControl : public ControlGame {
protected:
    void Begin(Json prefs = Json::object()) {
        Open(std::move(prefs));
        Command({{"cmd", "advance"}, {"frames", 60}});
    }
    Json Drop(int slot, int col, int row) { return Command({{"cmd", "drop"}, {"slot", slot}, {"col", col}, {"row", row}}); }
    std::string Rows(const Json& s) {
        std::string out;
        for (int y = 7; y >= 0; --y) {
            for (int x = 0; x < 8; ++x) out += s["board"]["cells"][x][y]["value"].get<int>() ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

// Positions are the screen pixels of 540 × 960: a world unit is 96 pixels and the board's centre
// is 0.95 above the middle of the screen.
TEST_F(GameplayControl, StateShowsCountersBoardTrayAndButton) {
    Begin({{"key_high_score", 77}, {"key_star_collect", 12}, {"key_rotate", 3}});
    Json s = State();
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["highScore"], 77);
    EXPECT_EQ(s["star"], 12);
    EXPECT_EQ(s["rotate"], 3);
    EXPECT_EQ(s["rotateCount"], 0);
    EXPECT_EQ(s["rotateProgress"], 0);
    EXPECT_EQ(s["rotating"], false);
    EXPECT_EQ(s["isNewBest"], false);
    EXPECT_EQ(s["playing"], true);
    EXPECT_EQ(s["playOn"], false);
    EXPECT_EQ(s["tutorial"], (Json{{"current", 4}, {"doing", false}}));
    EXPECT_EQ(s["selected"], 0);
    ASSERT_EQ(s["board"]["width"], 8);
    ASSERT_EQ(s["board"]["cells"].size(), 8u);
    ASSERT_EQ(s["board"]["cells"][0].size(), 8u);
    const Json& c00 = s["board"]["cells"][0][0];
    // Columns are 0.6 units apart, so column 0 lies 3.5 × 0.6 = 2.1 left of the centre, at pixel
    // 68.4. Screen y grows downward: row 0 is 2.1 below the board's centre, which is itself 0.95
    // up, leaving 1.15 below the middle, at 590.4.
    EXPECT_NEAR(c00["x"].get<double>(), 270 - 2.1 * 96, 0.01);
    EXPECT_NEAR(c00["y"].get<double>(), 480 + 1.15 * 96, 0.01);
    EXPECT_EQ(c00["value"], 0);
    EXPECT_EQ(c00["star"], false);
    EXPECT_EQ(c00["enable"], true);
    EXPECT_NEAR(s["board"]["cells"][7][7]["x"].get<double>(), 270 + 2.1 * 96, 0.01);
    ASSERT_EQ(s["tray"].size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Json& t = s["tray"][k];
        EXPECT_EQ(t["present"], true);
        EXPECT_EQ(t["placed"], false);
        EXPECT_EQ(t["appear"], true);
        EXPECT_EQ(t["magic"], false);
        EXPECT_EQ(t["videoBadge"], false);
        EXPECT_FALSE(t["blocks"].empty());
        EXPECT_NEAR(t["x"].get<double>(), 270 + (k - 1) * 1.85 * 96, 0.01);
        EXPECT_NEAR(t["y"].get<double>(), 480 + 3.05 * 96, 0.01);
        EXPECT_EQ(t["id"], gm().trayIds[static_cast<std::size_t>(k)]);
    }
    EXPECT_NEAR(s["rotateButton"]["x"].get<double>(), 270 + 2.2 * 96, 0.01);
    EXPECT_EQ(s["rotateButton"]["count"], 0);
    EXPECT_EQ(s["rotateButton"]["videoBadge"], false);

    // The pointer is not released, so the shape is still held when the state is read. `selected`
    // counts slots from 1 and keeps 0 for none: slot 2 reads as 3.
    Down(Slot(2));
    EXPECT_EQ(State()["selected"], 3);
}

// A drop puts the shape's first block over (C, R); every block lands where its offset says.
TEST_F(GameplayControl, DropPlacesTheShapeWithItsFirstBlockOnTheCell) {
    Begin();
    Json s = State();
    const Json& blocks = s["tray"][1]["blocks"];
    // The first block's offset need not be (0, 0), so it is subtracted from each block's offset
    // before the target cell is added. With a first block at (1, 0), a block at (0, 0) lands on
    // (2, 4).
    int bx = blocks[0]["x"], by = blocks[0]["y"];
    Json answer = Drop(1, 3, 4);
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["placed"], true);
    Json after = State();
    for (const Json& b : blocks) {
        int x = 3 + b["x"].get<int>() - bx, y = 4 + b["y"].get<int>() - by;
        // The board keeps the block's value modulo 10: a block of value 13 would leave 3 in its
        // cell.
        EXPECT_EQ(after["board"]["cells"][x][y]["value"], b["value"].get<int>() % 10) << "(" << x << ", " << y << ")";
    }
    EXPECT_EQ(after["tray"][1]["placed"], true);
    EXPECT_EQ(after["score"], static_cast<int>(blocks.size()));
    EXPECT_EQ(after["selected"], 0);
    EXPECT_LT(answer["frame"].get<long>(), 60 + 60) << "a drop takes about half a second";
}

// The answer comes once the move's lines have cleared and the turn's end was decided.
TEST_F(GameplayControl, DropWaitsForTheLineClear) {
    Begin();
    gm().GenerateTrayTutorial(0);  // a single block in slot 1, the other slots placed
    Command({{"cmd", "advance"}, {"frames", 60}});
    // The fourth string is row 4 and its only gap is (5, 4), so the single block completes the
    // row.
    LayBoard({"........", "........", "........", "#####.##", "........", "........", "........", "........"});
    Json answer = Drop(1, 5, 4);
    ASSERT_EQ(answer["placed"], true);
    Json s = State();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s["board"]["cells"][x][4]["value"], 0) << x;
    EXPECT_EQ(s["score"], 1 + 10);
    // The whole tray was placed: a new one was dealt by the end-of-move check.
    EXPECT_EQ(s["tray"][1]["placed"], false);
}

// Refused drops answer placed:false and leave the board as it was.
TEST_F(GameplayControl, RefusedDropsLeaveTheBoard) {
    Begin();
    LayBoard({"########", "########", "########", "########", "########", "########", "########", "#######."});
    Json before = State();
    Json answer = Drop(0, 3, 3);  // every cell but (7, 0) is taken
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["placed"], false);
    Json after = State();
    EXPECT_EQ(Rows(after), Rows(before));
    EXPECT_EQ(after["tray"][0]["placed"], false);
    EXPECT_EQ(after["selected"], 0);

    // With the board empty again, the open popup is what refuses the next drop, not a taken cell.
    LayBoard({"........", "........", "........", "........", "........", "........", "........", "........"});
    qm::UIManager::Registered()->ShowPopup(qm::PopupName::PopupSetting);
    Command({{"cmd", "advance"}, {"frames", 2}});
    answer = Drop(0, 3, 3);
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["placed"], false) << "a popup is open";
}

TEST_F(GameplayControl, BadDropsAreErrors) {
    Begin();
    for (Json bad : {Json{{"cmd", "drop"}, {"slot", 3}, {"col", 0}, {"row", 0}}, Json{{"cmd", "drop"}, {"slot", -1}, {"col", 0}, {"row", 0}},
                     Json{{"cmd", "drop"}, {"slot", 0}, {"col", 8}, {"row", 0}}, Json{{"cmd", "drop"}, {"slot", 0}, {"col", 0}, {"row", -1}},
                     Json{{"cmd", "drop"}, {"slot", 0}, {"col", 0}}, Json{{"cmd", "drop"}, {"slot", "0"}, {"col", 0}, {"row", 0}},
                     Json{{"cmd", "drop"}, {"slot", 0.5}, {"col", 0}, {"row", 0}}}) {
        Json a = Command(bad);
        EXPECT_EQ(a["ok"], false) << bad.dump();
        EXPECT_TRUE(a["error"].is_string());
    }
    // Slot 0's shape with its bottom-left corner on (0, 0).
    Json st = State();
    const Json& blocks = st["tray"][0]["blocks"];
    int minX = 9, minY = 9;
    for (const Json& b : blocks) minX = std::min(minX, b["x"].get<int>()), minY = std::min(minY, b["y"].get<int>());
    // Subtracting the smallest offsets keeps every target cell at 0 or above, whichever shape was
    // dealt. If the first block is at (1, 0) and the smallest offsets are 0, the drop goes to (1,
    // 0) and a block at (0, 0) lands in the corner.
    ASSERT_EQ(Drop(0, blocks[0]["x"].get<int>() - minX, blocks[0]["y"].get<int>() - minY)["placed"], true);
    Json placed = Drop(0, 2, 2);
    EXPECT_EQ(placed["ok"], false) << "slot 0 is placed";
    // Reset deals a new tray, and no frames run before the next drop, so that drop meets the
    // shapes on their way in.
    gm().Reset();
    Json arriving = Drop(2, 2, 2);
    EXPECT_EQ(arriving["ok"], false) << "the new tray is still sliding in";
}

}  // namespace
}  // namespace qmtest
