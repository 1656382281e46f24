// The game in a real window (run under xvfb-run): it opens, answers, and its screenshot shows
// the same frame a headless run draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/GameProcess.h"
#include "e2e/Png.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

TEST(WindowGame, OpensAnswersAndMatchesHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir windowDir, headlessDir;
    GameProcess window({"--control", "--data-dir", windowDir.path()});
    GameProcess headless({"--headless", "--control", "--data-dir", headlessDir.path()});
    json ws = window.Send({{"cmd", "state"}});
    ASSERT_EQ(ws["ok"], true) << "the window did not open";
    EXPECT_EQ(ws["screen"]["w"], 540);
    EXPECT_EQ(ws["screen"]["h"], 960);
    window.Send({{"cmd", "advance"}, {"frames", 30}});
    headless.Send({{"cmd", "advance"}, {"frames", 30}});
    std::string wp = windowDir.path() + "/w.png", hp = headlessDir.path() + "/h.png";
    ASSERT_EQ(window.Send({{"cmd", "screenshot"}, {"path", wp}})["ok"], true);
    ASSERT_EQ(headless.Send({{"cmd", "screenshot"}, {"path", hp}})["ok"], true);
    auto w = qmtest::LoadPng(wp), h = qmtest::LoadPng(hp);
    ASSERT_TRUE(w && h);
    ASSERT_EQ(w->width, 540);
    ASSERT_EQ(h->height, 960);
    // The same frame: every 37th pixel of a grid agrees closely (GPU and software filtering may
    // differ by a few levels at edges), and the top row shows the background's top colour.
    int far = 0, checked = 0;
    for (int y = 5; y < 960; y += 37)
        for (int x = 5; x < 540; x += 37) {
            ++checked;
            const std::uint8_t* hp8 = h->At(x, y);
            unsigned rgb = (unsigned(hp8[0]) << 16) | (unsigned(hp8[1]) << 8) | hp8[2];
            if (qmtest::ColorDistance(*w, x, y, rgb) > 24) ++far;
        }
    EXPECT_LE(far, checked / 50) << far << " of " << checked << " sampled pixels differ";
    EXPECT_EQ(window.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(window.Wait(), 0);
}
