/*
 * Checks four small helpers: the cache of shared wait objects, the rotation of a 2D vector, a
 * counter of finished tasks and the switched debug log. The waits are tried first by comparing
 * addresses and then in a scene where two sequences wait on the same object. The log tests go
 * through a fixture that catches the engine's log lines, and since the sink and the debug switch
 * are shared by the whole program, it puts both back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "support/GlobalConfig.h"
#include "platform/Services.h"
#include "support/DebugLog.h"
#include "support/RoutineWaiter.h"
#include "support/Vector2Extension.h"
#include "support/Yielders.h"

namespace {

using qm::Yielders;

TEST(Yielders, OneObjectPerExactDuration) {
    const eng::WaitSeconds& one = Yielders::Get(1.f);
    EXPECT_EQ(&one, &Yielders::Get(1.f));
    EXPECT_FLOAT_EQ(one.s, 1.f);
    // The two values differ as floats, so they need separate objects; the cache must not round its
    // keys.
    EXPECT_NE(&Yielders::Get(1.3f), &Yielders::Get(1.30001f));
    EXPECT_EQ(&Yielders::Get(1.3f), &Yielders::Get(1.3f));
    EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
    // NaN never equals itself: it must not grow the cache on every call.
    const std::size_t before = Yielders::CachedCount();
    Yielders::Get(std::nanf(""));
    Yielders::Get(std::nanf(""));
    // Leaves room for one stored entry, so NaN may be cached once or not at all.
    EXPECT_LE(Yielders::CachedCount(), before + 1);
}

// Waits on the shared one-second object, starting when told.
class Waiter : public eng::Component {
public:
    double startAt = 0;
    // Stays at −1 until the wait is over, so a sequence that never resumes fails the time check.
    double doneAt = -1;
    bool sawEndOfFrame = false;
    void OnFrame() override {
        // The small tolerance keeps a rounding error in the clock from putting the start off by a
        // frame, and the flag lets the sequence start only once.
        if (!started && scene().clock().Time() >= startAt - 1e-9) {
            started = true;
            StartSequence("wait", Wait());
        }
    }

private:
    eng::Sequence Wait() {
        // Both waiters get the same object here, so it can hold only the duration. The start time
        // has to be kept for each sequence, or the later one would end too early.
        co_await Yielders::Get(1.f);
        doneAt = scene().clock().Time();
        co_await Yielders::EndOfFrame();
        sawEndOfFrame = true;
    }
    bool started = false;
};

TEST(Yielders, SharedWaitCountsFromEachSequencesOwnStart) {
    plat::Services services;
    eng::Prefs prefs(services.files(), "mem/prefs.json");
    eng::Runtime runtime(services, prefs);
    eng::Scene scene(runtime);
    auto* early = scene.CreateObject("early")->AddComponent<Waiter>();
    auto* late = scene.CreateObject("late")->AddComponent<Waiter>();
    early->startAt = 0.0;
    late->startAt = 0.5;
    scene.Start();
    // 64 frames of 0.0625 s make 4 s, well past the later end at 1.5 s. 1/16 is exact in binary,
    // so the summed time has no rounding error.
    for (int i = 0; i < 64; ++i) scene.RunFrame(0.0625);
    // Frames of 1/16 s: the early one starts in frame 1 (t = 0.0625) and ends a second later; the
    // late one starts at t = 0.5 and ends at 1.5.
    EXPECT_NEAR(early->doneAt, 1.0625, 1e-6);
    EXPECT_NEAR(late->doneAt, 1.5, 1e-6);
    EXPECT_TRUE(early->sawEndOfFrame);
    EXPECT_TRUE(late->sawEndOfFrame);
}

TEST(Vector2Extension, QuarterTurnsRoundToExactCells) {
    struct Case {
        eng::Vec2 v;
        float degrees;
        eng::Vec2 expected;
    };
    // Positive degrees turn counterclockwise. A turn by −90 takes (x, y) to (y, −x), so (2, 1)
    // gives (1, −2).
    const Case cases[] = {
        {{1, 0}, -90, {0, -1}},  {{0, 1}, -90, {1, 0}},   {{2, 1}, -90, {1, -2}},
        {{2, 1}, -180, {-2, -1}}, {{1, 2}, -270, {-2, 1}}, {{1, 0}, 90, {0, 1}},
        {{-3, 2}, -90, {2, 3}},   {{0, 0}, -90, {0, 0}},
    };
    for (const Case& c : cases) {
        const eng::Vec2 r = qm::Vector2Extension::Rotate(c.v, c.degrees);
        SCOPED_TRACE(::testing::Message() << "(" << c.v.x << ", " << c.v.y << ") by " << c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        // Callers that need whole cells must round like this; it also turns a tiny remainder on
        // either side of zero into plain 0.
        EXPECT_EQ(std::lround(r.x), std::lround(c.expected.x));
        EXPECT_EQ(std::lround(r.y), std::lround(c.expected.y));
    }
    // Not rounded: a quarter turn in single precision leaves a tiny remainder off the axis.
    const eng::Vec2 r = qm::Vector2Extension::Rotate({1, 0}, -90);
    EXPECT_NE(r.x, 0.f);
    // An eighth turn lands between the axes.
    const eng::Vec2 d = qm::Vector2Extension::Rotate({1, 0}, 45);
    EXPECT_NEAR(d.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-6f);
}

// Completed means that at least as many tasks have finished as are expected, so 0 of 0 counts as
// done.
TEST(RoutineWaiter, CompletesWhenFinishedReachesExpected) {
    qm::RoutineWaiter w("loads");
    EXPECT_EQ(w.name, "loads");
    EXPECT_TRUE(w.IsCompleted());  // nothing expected
    w.SetNumberTaskToWait(2);
    w.OnTaskComplete();
    EXPECT_FALSE(w.IsCompleted());
    w.OnTaskComplete();
    EXPECT_TRUE(w.IsCompleted());
    // Raises the expected count from 2 to 3 and leaves the finished count at 2, so the waiter is
    // open again.
    w.AddTask();
    EXPECT_FALSE(w.IsCompleted());
    EXPECT_EQ(w.GetTaskCount(), 3);
    EXPECT_EQ(w.GetTaskFinished(), 2);
    w.SetNumberTaskToWait(1);  // replaces the count: already more finished than expected
    EXPECT_TRUE(w.IsCompleted());
    w.Reset();
    EXPECT_EQ(w.GetTaskCount(), 0);
    EXPECT_EQ(w.GetTaskFinished(), 0);
    EXPECT_TRUE(w.IsCompleted());
}

// Captures the engine log for the life of the fixture and puts the debug switch back.
class DebugLogTest : public ::testing::Test {
protected:
    DebugLogTest() {
        // The sink writes into this fixture's own list, so it must be replaced before the fixture
        // goes away; the destructor does that.
        old = eng::Log::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~DebugLogTest() override {
        // Reset here rather than at the end of the test, so it also happens when an assertion ends
        // the test early.
        qm::GlobalConfig::isDebugMode = false;
        eng::Log::SetSink(old);
    }
    // Calls each level once without and once with an object. The expected list below depends on
    // this order.
    void LogAll(const eng::GameObject* context) {
        qm::DebugLog::Log("a");
        qm::DebugLog::LogError("b");
        qm::DebugLog::LogWarning("c");
        qm::DebugLog::Log("d", context);
        qm::DebugLog::LogError("e", context);
        qm::DebugLog::LogWarning("f", context);
    }
    eng::Log::Sink old;
    std::vector<std::string> lines;
};

TEST_F(DebugLogTest, SilentUnlessTheDebugSwitchIsOn) {
    plat::Services services;
    eng::Prefs prefs(services.files(), "mem/prefs.json");
    eng::Runtime runtime(services, prefs);
    eng::Scene scene(runtime);
    eng::GameObject* obj = scene.CreateObject("AdController");

    // Only with the switch off at the start does the empty list that follows prove anything.
    ASSERT_FALSE(qm::GlobalConfig::isDebugMode);  // the shipped configuration
    LogAll(obj);
    EXPECT_TRUE(lines.empty());

    qm::GlobalConfig::isDebugMode = true;
    LogAll(obj);
    const std::vector<std::string> expected = {
        "[debug] a", "[error] b", "[warning] c", "[debug] d (AdController)", "[error] e (AdController)",
        "[warning] f (AdController)",
    };
    EXPECT_EQ(lines, expected);
    lines.clear();
    // A null context prints like no context: no name and no brackets.
    qm::DebugLog::Log("g", nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"[debug] g"});
}

}  // namespace
