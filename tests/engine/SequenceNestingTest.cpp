// Sequences awaiting sequences: a child that never waits, children that wait, two levels deep.
// Each case is checked against the order and frames written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"

using qmtest::EngineFixture;

namespace {

// Runs a small tree of coroutines on one component and compares what they wrote, step by step and
// frame by frame, with a list worked out by hand. coTop awaits coQuick and coMiddle, which awaits
// coWaitFrames and coQuick in turn, and all of them write to the same Log. The fixture adds the
// Log and starts the scene before each test starts its sequence.
struct Log : eng::Component {
    std::vector<std::string> lines;
    void Note(const std::string& s) {
        lines.push_back(s + "@" + std::to_string(gameObject().GetScene().clock().FrameCount()));
    }
};

eng::Sequence coQuick(Log& l) {
    l.Note("quick");
    co_return;
}

eng::Sequence coWaitFrames(Log& l, const std::string& name, int frames) {
    l.Note(name + "-in");
    // Started on frame 0 with frames = 2, this resumes on frames 1 and 2, so "-out" carries frame
    // 2.
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame();
    l.Note(name + "-out");
}

eng::Sequence coMiddle(Log& l) {
    l.Note("middle-in");
    co_await coWaitFrames(l, "leaf", 2);
    l.Note("middle-between");
    co_await coQuick(l);
    co_await coWaitFrames(l, "leaf2", 1);
    l.Note("middle-out");
}

eng::Sequence coTop(Log& l, int& ended) {
    l.Note("top-in");
    co_await coQuick(l);
    l.Note("top-after-quick");
    co_await coMiddle(l);
    l.Note("top-out");
    ++ended;
}

}  // namespace

struct SequenceNestingTest : ::testing::Test {
    EngineFixture f;
    Log* log = nullptr;
    void SetUp() override {
        log = f.scene->CreateObject("log")->AddComponent<Log>();
        f.scene->Start();
    }
};

TEST_F(SequenceNestingTest, ChildrenThatRunThroughOrWaitResumeTheirParentsOnce) {
    int ended = 0;
    log->StartSequence("top", coTop(*log, ended));
    f.Frames(8);
    // coQuick costs no frame, leaf costs two and leaf2 one, so the top ends on frame 3. The other
    // frames of the eight would show a parent resumed twice.
    const std::vector<std::string> expected{
        "top-in@0",        "quick@0",          "top-after-quick@0", "middle-in@0", "leaf-in@0", "leaf-out@2",
        "middle-between@2", "quick@2",         "leaf2-in@2",        "leaf2-out@3", "middle-out@3", "top-out@3"};
    EXPECT_EQ(log->lines, expected);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(log->IsSequenceRunning("top"));
}

TEST_F(SequenceNestingTest, StoppingTheTopWhileADeepChildWaitsEndsTheChain) {
    int ended = 0;
    log->StartSequence("top", coTop(*log, ended));
    // One frame leaves the leaf inside its second wait; unstopped, it would write "leaf-out" on
    // frame 2.
    f.Frames(1);
    log->StopSequence("top");
    f.Frames(5);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"top-in@0", "quick@0", "top-after-quick@0", "middle-in@0", "leaf-in@0"}));
    EXPECT_EQ(ended, 0);
}
