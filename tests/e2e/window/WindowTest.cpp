// The game in a real window (run under xvfb-run): it opens, answers, and its screenshot shows
// the same frame a headless run draws, whichever way the window draws (composed on the CPU, or
// through OpenGL into a kept frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/Png.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

namespace {

// How far two pictures of one state lie apart: the share of pixels whose channels differ by
// more than a few levels, and the largest difference.
struct Apart {
    double share = 0;
    int most = 0;
};

Apart Compare(const plat::Bitmap& a, const plat::Bitmap& b) {
    long far = 0;
    Apart out;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        out.most = std::max(out.most, d);
        if (d > 8) ++far;
    }
    out.share = static_cast<double>(far) / static_cast<double>(a.pixels.size() / 4);
    return out;
}

class WindowGame : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    }
    std::vector<std::string> WindowArgs(const std::string& dir) const {
        std::vector<std::string> args{"--control", "--data-dir", dir};
        if (GetParam()) args.push_back("--gpu");
        return args;
    }
};

// The same commands to a window and a headless game, then a screenshot of each.
void ShootBoth(const std::vector<std::string>& windowArgs, const std::string& windowDir, const std::string& headlessDir,
               const std::vector<json>& commands, plat::Bitmap& w, plat::Bitmap& h) {
    GameProcess window(windowArgs);
    GameProcess headless({"--headless", "--control", "--data-dir", headlessDir});
    for (const json& c : commands) {
        ASSERT_EQ(window.Send(c)["ok"], true) << c.dump();
        ASSERT_EQ(headless.Send(c)["ok"], true) << c.dump();
    }
    const std::string wp = windowDir + "/w.png", hp = headlessDir + "/h.png";
    ASSERT_EQ(window.Send({{"cmd", "screenshot"}, {"path", wp}})["ok"], true);
    ASSERT_EQ(headless.Send({{"cmd", "screenshot"}, {"path", hp}})["ok"], true);
    auto wb = qmtest::LoadPng(wp), hb = qmtest::LoadPng(hp);
    ASSERT_TRUE(wb && hb);
    ASSERT_EQ(wb->width, hb->width);
    ASSERT_EQ(wb->height, hb->height);
    w = *wb;
    h = *hb;
    EXPECT_EQ(window.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(window.Wait(), 0);
}

}  // namespace

TEST_P(WindowGame, OpensAnswersAndMatchesHeadless) {
    TempDir windowDir, headlessDir;
    {
        GameProcess window(WindowArgs(windowDir.path()));
        json ws = window.Send({{"cmd", "state"}});
        ASSERT_EQ(ws["ok"], true) << "the window did not open";
        EXPECT_EQ(ws["screen"]["w"], 540);
        EXPECT_EQ(ws["screen"]["h"], 960);
    }
    // The tutorial's first step: the hand on its glide, the breathing outline, the top bar.
    plat::Bitmap w, h;
    ShootBoth(WindowArgs(windowDir.path()), windowDir.path(), headlessDir.path(), {{{"cmd", "advance"}, {"frames", 45}}}, w, h);
    if (HasFatalFailure()) return;
    const Apart apart = Compare(w, h);
    EXPECT_LE(apart.share, 0.0005) << "of the pixels differ by more than 8 levels (at most " << apart.most << ")";
}

// Mid-clear, bursts of turned pieces and a score pop-up over the board: sprites stretched and
// turned sample alike on both screens.
TEST_P(WindowGame, AClearMidBurstMatchesHeadless) {
    TempDir windowDir, headlessDir;
    const std::string prefs = std::string(QM_SOURCE_DIR) + "/tools/scenarios/five_line_clear.prefs.json";
    for (const TempDir* d : {&windowDir, &headlessDir}) std::filesystem::copy_file(prefs, d->path() + "/prefs.json");
    plat::Bitmap w, h;
    ShootBoth(WindowArgs(windowDir.path()), windowDir.path(), headlessDir.path(),
              {{{"cmd", "advance"}, {"seconds", 2}}, {{"cmd", "drop"}, {"slot", 0}, {"col", 0}, {"row", 2}},
               {{"cmd", "advance"}, {"frames", 8}}},
              w, h);
    if (HasFatalFailure()) return;
    const Apart apart = Compare(w, h);
    EXPECT_LE(apart.share, 0.0005) << "of the pixels differ by more than 8 levels (at most " << apart.most << ")";
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowGame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "ByCost"; });
