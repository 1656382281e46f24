// What a first-time player sees, checked at known pixels of headless screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/Png.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

namespace {

// The first tutorial step masks every row but row 4: the masked cells keep the board's shape in
// their dark shade (#0B0F1E), neither black nor the colour of the background around the board.
TEST(ScreenLook, MaskedTutorialCellsShowTheirDarkShade) {
    for (const char* size : {"540x960", "1080x2340"}) {
        TempDir dir;
        GameProcess game({"--headless", "--control", "--data-dir", dir.path(), "--size", size});
        ASSERT_EQ(game.Send({{"cmd", "advance"}, {"seconds", 1}})["ok"], true);
        const json st = game.Send({{"cmd", "state"}});
        ASSERT_EQ(st["tutorial"]["doing"], true);
        const std::string path = dir.path() + "/masked.png";
        ASSERT_EQ(game.Send({{"cmd", "screenshot"}, {"path", path}})["ok"], true);
        const auto shot = qmtest::LoadPng(path);
        ASSERT_TRUE(shot) << size;
        auto at = [&](int c, int r, unsigned rgb) {
            const json& cell = st["board"]["cells"][c][r];
            return qmtest::ColorDistance(*shot, static_cast<int>(std::lround(cell["x"].get<double>())),
                                         static_cast<int>(std::lround(cell["y"].get<double>())), rgb);
        };
        for (auto [c, r] : {std::pair{0, 0}, {7, 7}, {3, 6}, {5, 2}}) {
            ASSERT_EQ(st["board"]["cells"][c][r]["enable"], false);
            EXPECT_LE(at(c, r, 0x0B0F1E), 4) << size << " masked cell " << c << "," << r;
        }
        // The background beside the board, at the height of the bottom row: not the masked shade.
        const json& corner = st["board"]["cells"][0][0];
        const int bx = 2, by = static_cast<int>(std::lround(corner["y"].get<double>()));
        const std::uint8_t* bg = shot->At(bx, by);
        const unsigned bgRgb = (unsigned{bg[0]} << 16) | (unsigned{bg[1]} << 8) | bg[2];
        EXPECT_GT(at(0, 0, bgRgb), 4) << size << " masked cell against the background";
        EXPECT_GT(at(0, 0, 0x000000), 8) << size << " masked cell against black";
        game.Send({{"cmd", "quit"}});
        game.Wait();
    }
}

}  // namespace
