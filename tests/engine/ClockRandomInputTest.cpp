// The frame clock, the seeded random source, per-frame input and the log switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/EngineFixture.h"
#include "engine/Log.h"
#include "engine/Random.h"

// Each test builds its own clock, random source or input, drives it by hand and reads back the
// result, so no scene or real time is involved. Clock and input move only when told to: Advance
// makes a frame of the given length, and BeginFrame turns the events queued before it into that
// frame's state. The log is the exception, as its sink and debug switch are shared by the whole
// process and have to be put back.
TEST(FrameClock, ScaledAndUnscaledTime) {
    eng::FrameClock c;
    c.SetTimeScale(0.5f);
    c.Advance(0.1);
    c.Advance(-1);  // a clock never runs backwards
    EXPECT_EQ(c.FrameCount(), 2);
    EXPECT_NEAR(c.Time(), 0.05, 1e-9);
    EXPECT_NEAR(c.UnscaledTime(), 0.1, 1e-9);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 0);
}

// Decorative loops step 30 times a second on the same frames, whatever the frame rate, and not
// at all while no time passes.
TEST(FrameClock, DecorativeStepsComeThirtyTimesASecond) {
    struct Case {
        double fps;
        float timeScale;
        int steps;  // in one second
    };
    for (const Case& c : {Case{60, 1, 30}, Case{30, 1, 30}, Case{144, 1, 30}, Case{60, 0, 0}}) {
        eng::FrameClock clock;
        clock.SetTimeScale(c.timeScale);
        int steps = 0, inARow = 0, most = 0;
        // One second of frames: at 60 fps a step is due every second frame, at 30 fps on every
        // frame, at 144 fps about every fifth. A time scale of 0 gives none, so the steps follow
        // scaled time.
        for (int i = 0; i < static_cast<int>(c.fps); ++i) {
            clock.Advance(1.0 / c.fps);
            inARow = clock.DecorativeStep() ? inARow + 1 : 0;
            steps += inARow > 0;
            most = std::max(most, inARow);
        }
        // Summing 1/fps rounds, so a step may fall just outside the second; one either way is
        // accepted.
        EXPECT_NEAR(steps, c.steps, 1) << c.fps << " fps";
        if (c.fps == 60) {
            EXPECT_LE(most, 1) << "two steps in a row at 60 fps";
        }
    }
    eng::FrameClock still;
    for (int i = 0; i < 10; ++i) {
        still.Advance(0);
        EXPECT_FALSE(still.DecorativeStep());
    }
}

TEST(Random, SeededRangesAreRepeatableAndInBounds) {
    eng::Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 200; ++i) {
        sa.push_back(a.Range(0, 19));
        sb.push_back(b.Range(0, 19));
        sc.push_back(c.Range(0, 19));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // The set is sorted, so its first and last elements are the smallest and largest draw.
    std::set<int> seen(sa.begin(), sa.end());
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 18) << "max is exclusive";
    EXPECT_EQ(seen.size(), 19u) << "every value shows up in 200 draws";
    // An empty or reversed range gives its lower argument back.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LT(f, 1.f);
    }
    // The sequence is ours, not the standard library's: fixed across platforms.
    eng::Random fixed(1);
    EXPECT_EQ(fixed.Range(0, 1000000), eng::Random(1).Range(0, 1000000));
}

TEST(Input, PressAndReleaseLastOneFrame) {
    eng::Input in;
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::PointerDown;
    e.x = 10;
    e.y = 20;
    in.Queue(e);
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_FLOAT_EQ(in.PointerPosition().y, 20);
    // Nothing new is queued: the press edge goes, while the held state lasts until a release.
    in.BeginFrame();
    EXPECT_FALSE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    e.kind = plat::InputEvent::Kind::PointerUp;
    in.Queue(e);
    plat::InputEvent back;
    back.kind = plat::InputEvent::Kind::KeyDown;
    back.key = "escape";
    // Down and up of the key land in one frame, and both must still be seen.
    in.Queue(back);
    back.kind = plat::InputEvent::Kind::KeyUp;
    in.Queue(back);
    in.BeginFrame();
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_TRUE(in.BackKeyUp()) << "Escape is the back key";
    EXPECT_TRUE(in.KeyPressed("escape"));
    in.BeginFrame();
    EXPECT_FALSE(in.PointerUp());
    EXPECT_FALSE(in.BackKeyUp());
}

TEST(Log, DebugLinesOnlyWithTheSwitchOn) {
    std::vector<std::string> lines;
    auto old = eng::Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    eng::Log::SetDebug(false);
    eng::Log::Debug("hidden");
    eng::Log::Info("shown");
    eng::Log::SetDebug(true);
    eng::Log::Debug("debug");
    eng::Log::SetDebug(false);
    // The sink captures the local vector by reference, so it must be replaced before the test
    // returns.
    eng::Log::SetSink(old);
    EXPECT_EQ(lines, (std::vector<std::string>{"shown", "debug"}));
}
