// Timed sequences in virtual time: waits, restart by name, stops that run destructors, nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"

using qmtest::EngineFixture;

namespace {

// Starts coroutines on an Owner component, moves virtual time on by whole frames and checks what
// ran and when. The coroutines write their steps with the frame number into the Owner's log, while
// Guard objects report through a flag that a coroutine's locals were destroyed. Time runs at 60
// frames a second, so the expected frame numbers follow from the wait lengths. SetUp starts the
// scene before a test starts a sequence.
struct Owner : eng::Component {
    std::vector<std::string> log;
    long Frame() const { return gameObject().GetScene().clock().FrameCount(); }
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Frame())); }
    void OnLateFrame() override { lateFrames.push_back(Frame()); }
    std::vector<long> lateFrames;
};

// Lives as a local inside a coroutine, so its destructor also runs when the coroutine is destroyed
// while suspended. It keeps a reference, so the flag must outlive the sequence.
struct Guard {
    explicit Guard(bool& flag) : flag(flag) {}
    ~Guard() { flag = true; }
    bool& flag;
};

eng::Sequence coWaits(Owner& o) {
    o.Note("begin");
    co_await eng::WaitSeconds(0.5f);
    o.Note("half");
    co_await eng::NextFrame();
    o.Note("next");
    // Resumes within the frame that is already running, which is why "next" and "end" share frame
    // 32.
    co_await eng::EndOfFrame();
    o.Note("end");
}

eng::Sequence coGuarded(Owner& o, bool& undone) {
    Guard g(undone);
    o.Note("guarded");
    // Ten seconds are 600 frames, far longer than the tests let it live unless a stop fails.
    co_await eng::WaitSeconds(10);
    o.Note("never");
}

eng::Sequence coChild(Owner& o) {
    o.Note("child-begin");
    co_await eng::WaitSeconds(0.1f);
    o.Note("child-end");
}

eng::Sequence coParent(Owner& o) {
    o.Note("parent-begin");
    co_await coChild(o);
    o.Note("parent-end");
}

}  // namespace

struct SequenceTest : ::testing::Test {
    EngineFixture f;
    Owner* owner = nullptr;
    void SetUp() override {
        owner = f.scene->CreateObject("owner")->AddComponent<Owner>();
        f.scene->Start();
    }
};

TEST_F(SequenceTest, WaitsCountVirtualTime) {
    f.Frames(1);  // frame 1
    owner->StartSequence("coWaits", coWaits(*owner));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"begin@1"})) << "a sequence runs at once to its first wait";
    f.Frames(40);
    // 0.5 s from frame 1 is frame 31; the next frame 32; the end of that same frame too.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"begin@1", "half@31", "next@32", "end@32"}));
    EXPECT_FALSE(owner->IsSequenceRunning("coWaits"));
}

TEST_F(SequenceTest, TimeScaleSlowsScaledWaits) {
    f.scene->clock().SetTimeScale(0.5f);
    owner->StartSequence("coWaits", coWaits(*owner));
    // After 59 frames at half speed about 0.492 s of game time have passed, just short of the 0.5
    // s wait, so "begin" is still the only entry.
    f.Frames(59);
    EXPECT_EQ(owner->log.size(), 1u);
    f.Frames(1);
    EXPECT_EQ(owner->log.size(), 2u) << "0.5 s of game time at half speed is 60 frames";
}

TEST_F(SequenceTest, RestartByNameStopsTheOldOne) {
    bool firstUndone = false, secondUndone = false;
    owner->StartSequence("co", coGuarded(*owner, firstUndone));
    owner->StartSequence("co", coGuarded(*owner, secondUndone));
    EXPECT_TRUE(firstUndone) << "restarting stops the running one and runs its destructors";
    EXPECT_FALSE(secondUndone);
    EXPECT_TRUE(owner->IsSequenceRunning("co"));
    EXPECT_EQ(f.scene->SequenceCount(), 1u);
    owner->StopAllSequences();  // its guard points at this test's locals
    EXPECT_TRUE(secondUndone);
}

TEST_F(SequenceTest, StopStopAllAndDeactivationRunDestructors) {
    bool a = false, b = false, c = false;
    owner->StartSequence("a", coGuarded(*owner, a));
    owner->StartSequence("b", coGuarded(*owner, b));
    owner->StopSequence("a");
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    owner->StopAllSequences();
    EXPECT_TRUE(b);
    owner->StartSequence("c", coGuarded(*owner, c));
    owner->gameObject().SetActive(false);
    EXPECT_TRUE(c) << "an inactive object runs no sequences";
    EXPECT_FALSE(owner->StartSequence("d", coGuarded(*owner, c))) << "nothing starts on an inactive object";
    // More than the 600 frames of the guarded wait, so a sequence that had survived its stop would
    // have written "never" by now.
    f.Frames(700);
    for (const auto& l : owner->log) EXPECT_EQ(l.find("never"), std::string::npos);
}

TEST_F(SequenceTest, DestroyingTheOwnerStopsItsSequences) {
    bool undone = false;
    owner->StartSequence("co", coGuarded(*owner, undone));
    owner->gameObject().Destroy();
    // The flag is read only after a frame, so the test does not demand that Destroy() stops the
    // sequence on the spot.
    f.Frames(1);
    EXPECT_TRUE(undone);
    EXPECT_EQ(f.scene->SequenceCount(), 0u);
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItToItsEnd) {
    owner->StartSequence("p", coParent(*owner));
    // The child's 0.1 s are 6 frames, and the parent goes on in the same frame in which the child
    // ends.
    f.Frames(10);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@6", "parent-end@6"}));
}

TEST_F(SequenceTest, WaitUntilAndInvoke) {
    bool go = false;
    int hits = 0;
    // The state comes in as parameters, which the coroutine keeps in its own frame. Captures would
    // stay in the lambda object, and the coroutine would then depend on that object staying alive.
    auto co = [](bool& go, int& hits) -> eng::Sequence {
        co_await eng::WaitUntil([&go] { return go; });
        ++hits;
    };
    owner->StartSequence("until", co(go, hits));
    f.Frames(5);
    EXPECT_EQ(hits, 0);
    go = true;
    f.Frames(1);
    EXPECT_EQ(hits, 1);
    int calls = 0;
    owner->Invoke("later", [&calls] { ++calls; }, 0.25f);
    // 0.25 s are 15 frames: nothing may happen after 14, and the call comes with the next one.
    f.Frames(14);
    EXPECT_EQ(calls, 0);
    f.Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
    int after = 0;
    auto co = [](Owner& o, int& after) -> eng::Sequence {
        co_await eng::NextFrame();
        // The stop comes from inside the running body, so the coroutine is still executing while
        // it is being stopped. It must not get past its next wait.
        o.StopSequence("self");
        co_await eng::NextFrame();
        ++after;
    };
    owner->StartSequence("self", co(*owner, after));
    f.Frames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(owner->IsSequenceRunning("self"));
}
