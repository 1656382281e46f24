// Keyboard play, popup focus and a resized screen, driven through the real binary in control mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "e2e/GameProcess.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

namespace {

// A data folder whose tutorial is already done, so play starts at once.
void WriteTutorialDone(const TempDir& dir) {
    std::ofstream(dir.path() + "/prefs.json") << R"({"key_tutorial":4})";
}

std::vector<std::string> Args(const TempDir& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--control", "--data-dir", dir.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

json Key(GameProcess& g, const std::string& k) {
    json a = g.Send({{"cmd", "key"}, {"key", k}});
    EXPECT_EQ(a["ok"], true) << k << ": " << a.dump();
    return a;
}

using Cell = std::pair<int, int>;

// Where each block of a shape lies when its first block is on (col, row).
std::vector<Cell> CellsAt(const json& blocks, int col, int row) {
    std::vector<Cell> v;
    const int x0 = blocks[0]["x"], y0 = blocks[0]["y"];
    for (const auto& b : blocks) v.push_back({col + b["x"].get<int>() - x0, row + b["y"].get<int>() - y0});
    return v;
}

bool Free(const json& board, const std::vector<Cell>& cells) {
    for (auto [x, y] : cells) {
        if (x < 0 || y < 0 || x >= 8 || y >= 8) return false;
        if (board["cells"][x][y]["value"].get<int>() != 0) return false;
    }
    return true;
}

// After the drop no row or column would be full (so nothing clears and the board can be checked).
bool ClearsNothing(const json& board, const std::vector<Cell>& cells) {
    std::set<Cell> filled(cells.begin(), cells.end());
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (board["cells"][x][y]["value"].get<int>() != 0) filled.insert({x, y});
    for (int i = 0; i < 8; ++i) {
        int row = 0, col = 0;
        for (int j = 0; j < 8; ++j) row += filled.count({j, i}), col += filled.count({i, j});
        if (row == 8 || col == 8) return false;
    }
    return true;
}

}  // namespace

// Pick each slot by its number, walk it with the arrows to a free place, drop it with enter or
// space: every block lands where it was steered, and the emptied tray is dealt again.
TEST(KeyboardPlayE2E, PlaysAWholeTray) {
    TempDir dir;
    WriteTutorialDone(dir);
    GameProcess game(Args(dir));
    ASSERT_TRUE(game.Started());
    game.Send({{"cmd", "advance"}, {"seconds", 1.0}});
    json s = game.Send({{"cmd", "state"}});
    ASSERT_EQ(s["tutorial"]["doing"], false);
    ASSERT_EQ(s["tray"].size(), 3u);
    const std::vector<int> firstIds{s["tray"][0]["id"], s["tray"][1]["id"], s["tray"][2]["id"]};

    std::set<Cell> expected;
    int score = s["score"];
    for (int k = 0; k < 3; ++k) {
        s = game.Send({{"cmd", "state"}});
        const json blocks = s["tray"][k]["blocks"];
        ASSERT_FALSE(s["tray"][k]["placed"].get<bool>());
        Key(game, std::to_string(k + 1));
        s = game.Send({{"cmd", "state"}});
        EXPECT_EQ(s["selected"], k + 1);

        // Where the keyboard holds it: first block over (4, 4), pushed inside the board.
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        const int x0 = blocks[0]["x"], y0 = blocks[0]["y"];
        for (const auto& b : blocks) {
            minX = std::min(minX, b["x"].get<int>() - x0), maxX = std::max(maxX, b["x"].get<int>() - x0);
            minY = std::min(minY, b["y"].get<int>() - y0), maxY = std::max(maxY, b["y"].get<int>() - y0);
        }
        int col = std::clamp(4, -minX, 7 - maxX), row = std::clamp(4, -minY, 7 - maxY);

        // The nearest free place that clears nothing.
        int bestCol = -1, bestRow = -1, best = 1 << 20;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                auto cells = CellsAt(blocks, c, r);
                if (!Free(s["board"], cells) || !ClearsNothing(s["board"], cells)) continue;
                int d = std::abs(c - col) + std::abs(r - row);
                if (d < best) best = d, bestCol = c, bestRow = r;
            }
        ASSERT_GE(bestCol, 0) << "no free place for slot " << k;
        while (col < bestCol) Key(game, "right"), ++col;
        while (col > bestCol) Key(game, "left"), --col;
        while (row < bestRow) Key(game, "up"), ++row;
        while (row > bestRow) Key(game, "down"), --row;
        Key(game, k == 1 ? "space" : "enter");
        game.Send({{"cmd", "advance"}, {"seconds", 0.6}});
        for (const Cell& c : CellsAt(blocks, bestCol, bestRow)) expected.insert(c);
        score += static_cast<int>(blocks.size());

        s = game.Send({{"cmd", "state"}});
        EXPECT_EQ(s["selected"], 0);
        EXPECT_EQ(s["score"], score) << "one point a block";
        if (k < 2) {
            EXPECT_TRUE(s["tray"][k]["placed"].get<bool>()) << "slot " << k;
        }
    }
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(s["board"]["cells"][x][y]["value"].get<int>() != 0, expected.count({x, y}) == 1) << x << "," << y;
    // A new tray was dealt once all three were placed.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(s["tray"][k]["present"].get<bool>());
        EXPECT_FALSE(s["tray"][k]["placed"].get<bool>()) << "slot " << k << " dealt again";
    }
    (void)firstIds;
    EXPECT_EQ(game.CloseAndWait(), 0);
}

// Tab walks the settings popup's buttons from the top, enter presses the focused one: the first
// is the colour-blind switch, the next closes the popup (Resume).
TEST(KeyboardPlayE2E, TabAndEnterPressPopupButtons) {
    TempDir dir;
    WriteTutorialDone(dir);
    GameProcess game(Args(dir));
    game.Send({{"cmd", "advance"}, {"seconds", 1.0}});
    json a = game.Send({{"cmd", "click"}, {"button", "ButtonSetting"}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    game.Send({{"cmd", "advance"}, {"seconds", 0.5}});
    json s = game.Send({{"cmd", "state"}});
    ASSERT_EQ(s["popups"].back(), "PopupSetting");
    bool listed = false;
    for (const auto& b : s["buttons"]) listed = listed || b["name"] == "ButtonColorBlind";
    EXPECT_TRUE(listed) << "the switch is a visible, reachable button";

    Key(game, "enter");  // nothing focused yet: nothing pressed
    EXPECT_EQ(game.Send({{"cmd", "state"}})["popups"].back(), "PopupSetting");
    Key(game, "tab");
    Key(game, "enter");
    json prefs = game.Send({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs.value("key_setting_colorblind", 0), 1);
    Key(game, "tab");
    Key(game, "enter");
    game.Send({{"cmd", "advance"}, {"seconds", 0.5}});
    s = game.Send({{"cmd", "state"}});
    EXPECT_TRUE(s["popups"].empty()) << s["popups"].dump();
    prefs = game.Send({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs.value("key_setting_colorblind", 0), 1) << "the second press was Resume, not the switch";
    EXPECT_EQ(game.CloseAndWait(), 0);
}

namespace {

// The parts of `state` that show the layout: camera, board cells, tray slots, rotate button and
// every reachable button's centre.
void ExpectSameLayout(const json& a, const json& b) {
    EXPECT_EQ(a["screen"], b["screen"]);
    EXPECT_NEAR(a["camera"]["size"].get<double>(), b["camera"]["size"].get<double>(), 1e-4);
    EXPECT_NEAR(a["camera"]["x"].get<double>(), b["camera"]["x"].get<double>(), 1e-4);
    EXPECT_NEAR(a["camera"]["y"].get<double>(), b["camera"]["y"].get<double>(), 1e-4);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            EXPECT_NEAR(a["board"]["cells"][x][y]["x"].get<double>(), b["board"]["cells"][x][y]["x"].get<double>(), 0.5) << x << "," << y;
            EXPECT_NEAR(a["board"]["cells"][x][y]["y"].get<double>(), b["board"]["cells"][x][y]["y"].get<double>(), 0.5) << x << "," << y;
        }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a["tray"][k]["x"].get<double>(), b["tray"][k]["x"].get<double>(), 0.5) << "slot " << k;
        EXPECT_NEAR(a["tray"][k]["y"].get<double>(), b["tray"][k]["y"].get<double>(), 0.5) << "slot " << k;
    }
    EXPECT_NEAR(a["rotateButton"]["x"].get<double>(), b["rotateButton"]["x"].get<double>(), 0.5);
    EXPECT_NEAR(a["rotateButton"]["y"].get<double>(), b["rotateButton"]["y"].get<double>(), 0.5);
    ASSERT_EQ(a["buttons"].size(), b["buttons"].size()) << a["buttons"].dump() << "\n" << b["buttons"].dump();
    for (std::size_t i = 0; i < a["buttons"].size(); ++i) {
        EXPECT_EQ(a["buttons"][i]["name"], b["buttons"][i]["name"]);
        EXPECT_NEAR(a["buttons"][i]["x"].get<double>(), b["buttons"][i]["x"].get<double>(), 0.5) << a["buttons"][i]["name"];
        EXPECT_NEAR(a["buttons"][i]["y"].get<double>(), b["buttons"][i]["y"].get<double>(), 0.5) << a["buttons"][i]["name"];
    }
}

}  // namespace

// A window resized to a tall phone's shape and back looks as a start at each size does.
TEST(ScreenRefitE2E, ResizeGivesTheLayoutOfAStartAtThatSize) {
    TempDir dirFresh, dirTall, dirResized;
    for (const TempDir* d : {&dirFresh, &dirTall, &dirResized}) WriteTutorialDone(*d);
    GameProcess fresh(Args(dirFresh));
    GameProcess tall(Args(dirTall, {"--size", "1080x2340"}));
    GameProcess resized(Args(dirResized));
    for (GameProcess* g : {&fresh, &tall, &resized}) g->Send({{"cmd", "advance"}, {"seconds", 1.0}});
    const json startSmall = fresh.Send({{"cmd", "state"}});
    const json startTall = tall.Send({{"cmd", "state"}});

    json a = resized.Send({{"cmd", "resize"}, {"w", 1080}, {"h", 2340}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    resized.Send({{"cmd", "advance"}, {"frames", 1}});
    json s = resized.Send({{"cmd", "state"}});
    EXPECT_GT(s["camera"]["size"].get<double>(), 5.0) << "a taller screen sees more height";
    {
        SCOPED_TRACE("resized to 1080x2340");
        ExpectSameLayout(s, startTall);
    }

    resized.Send({{"cmd", "resize"}, {"w", 540}, {"h", 960}});
    resized.Send({{"cmd", "advance"}, {"frames", 1}});
    {
        SCOPED_TRACE("resized back to 540x960");
        ExpectSameLayout(resized.Send({{"cmd", "state"}}), startSmall);
    }
    // A drop still lands where the cells now are.
    a = resized.Send({{"cmd", "resize"}, {"w", 1080}, {"h", 2340}});
    a = resized.Send({{"cmd", "drop"}, {"slot", 0}, {"col", 3}, {"row", 3}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(a["placed"], true) << a.dump();
    for (GameProcess* g : {&fresh, &tall, &resized}) EXPECT_EQ(g->CloseAndWait(), 0);
}
