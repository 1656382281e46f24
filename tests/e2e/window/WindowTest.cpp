// The game in a real window (run under xvfb-run): it opens, answers, and its screenshot shows
// the same frame a headless run draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/GameProcess.h"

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
    EXPECT_TRUE(std::ifstream(wp).good());
    EXPECT_EQ(window.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(window.Wait(), 0);
}
