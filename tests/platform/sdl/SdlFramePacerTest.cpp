// Frame pacing against a fake clock: deadlines, vsync, falling behind.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/SdlFramePacer.h"

namespace {

using plat::sdl::SdlFramePacer;
using Clock = SdlFramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A clock that moves only when the test works or the pacer sleeps; it records every sleep.
struct FakeTime {
    Clock::time_point now{milliseconds(1000)};
    std::vector<Clock::time_point> sleeps;

    SdlFramePacer::Hooks Hooks() {
        return SdlFramePacer::Hooks{[this] { return now; },
                                    [this](Clock::time_point t) {
                                        sleeps.push_back(t);
                                        if (t > now) now = t;
                                    }};
    }
};

class FramePacer : public ::testing::Test {
protected:
    FakeTime time;
    const Clock::time_point start = time.now;
    SdlFramePacer pacer{60.0, time.Hooks()};
    // 1/60 s in the clock's units, as the pacer keeps it.
    const Clock::duration period = pacer.Period();
};

TEST_F(FramePacer, PeriodIsASixtiethOfASecond) {
    EXPECT_NEAR(std::chrono::duration<double>(period).count(), 1.0 / 60.0, 1e-9);
    SdlFramePacer slow(0.0, time.Hooks());
    EXPECT_EQ(slow.Period(), std::chrono::seconds(1));
}

TEST_F(FramePacer, SleepsToEvenDeadlinesWithoutDrift) {
    for (int frame = 1; frame <= 120; ++frame) {
        time.now += milliseconds(5);  // the frame's work
        pacer.WaitForNextFrame(false);
    }
    ASSERT_EQ(time.sleeps.size(), 120u);
    for (int k = 0; k < 120; ++k) EXPECT_EQ(time.sleeps[static_cast<std::size_t>(k)], start + (k + 1) * period);
    EXPECT_EQ(pacer.Resyncs(), 0);
}

TEST_F(FramePacer, PresentsWithVsyncArePacedByTheDisplay) {
    pacer.SetVsync(true);
    for (int frame = 0; frame < 10; ++frame) {
        time.now += period;  // the present blocked until the refresh
        pacer.WaitForNextFrame(true);
    }
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_TRUE(pacer.VsyncTrusted());

    // A frame with nothing to show is not presented: it sleeps a period after the last present.
    const Clock::time_point lastPresent = time.now;
    time.now += milliseconds(2);
    pacer.WaitForNextFrame(false);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], lastPresent + period);
}

TEST_F(FramePacer, PresentsWithoutVsyncStillSleep) {
    pacer.SetVsync(false);
    time.now += milliseconds(3);
    pacer.WaitForNextFrame(true);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], start + period);
}

TEST_F(FramePacer, APassedDeadlineDoesNotSleep) {
    time.now += period + milliseconds(4);  // a slow frame
    pacer.WaitForNextFrame(false);
    EXPECT_TRUE(time.sleeps.empty());
    // The next deadline stays on the grid, so the late frame is made up.
    pacer.WaitForNextFrame(false);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], start + 2 * period);
}

TEST_F(FramePacer, AfterALongStallItStartsAfreshInsteadOfBursting) {
    time.now += milliseconds(500);  // 30 frames late
    pacer.WaitForNextFrame(false);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_EQ(pacer.Resyncs(), 1);
    const Clock::time_point resumed = time.now;
    pacer.WaitForNextFrame(false);  // no run of catch-up frames: the very next one sleeps
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], resumed + period);
}

TEST_F(FramePacer, UpToThreeLateFramesAreCaughtUp) {
    // The first frame ran 2.5 periods over its deadline: the deadlines at 1, 2 and 3 periods have
    // all passed, so three frames run back to back and the fourth waits for its own.
    time.now = start + period * 3 + period / 2;
    pacer.WaitForNextFrame(false);
    pacer.WaitForNextFrame(false);
    pacer.WaitForNextFrame(false);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_EQ(pacer.Resyncs(), 0);
    pacer.WaitForNextFrame(false);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps[0], start + 4 * period);
}

TEST_F(FramePacer, VsyncThatDoesNotWaitIsNoLongerTrusted) {
    pacer.SetVsync(true);
    int frame = 0;
    for (; frame < 100 && pacer.VsyncTrusted(); ++frame) {
        time.now += microseconds(300);  // presents return at once
        pacer.WaitForNextFrame(true);
    }
    EXPECT_FALSE(pacer.VsyncTrusted());
    EXPECT_LE(frame, SdlFramePacer::kUntrustedRun + 1);
    const std::size_t before = time.sleeps.size();
    time.now += microseconds(300);
    pacer.WaitForNextFrame(true);
    EXPECT_EQ(time.sleeps.size(), before + 1) << "an untrusted vsync must sleep to the deadline";
}

TEST_F(FramePacer, OccasionalFastPresentsKeepVsyncTrusted) {
    pacer.SetVsync(true);
    for (int frame = 0; frame < 200; ++frame) {
        time.now += frame % 10 == 0 ? period : microseconds(300);
        pacer.WaitForNextFrame(true);
    }
    EXPECT_TRUE(pacer.VsyncTrusted());
}

}  // namespace
