// The music is synthesised on a thread of its own while the frames run; these runs let the
// thread checker watch the hand-over (the worker's samples, read by the main loop).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/MusicSynth.h"
#include "audio/SoundManager.h"
#include "audio/SynthJob.h"
#include "RecordingGame.h"

namespace {

using Call = plat::RecordingAudio::Call;

using Game = qmtest::RecordingGame;

TEST(MusicThread, FramesRunWhileTheLoopIsMadeAndItStartsOnceItArrives) {
    Game g;
    qm::SoundManager* s = qm::SoundManager::Instance();
    ASSERT_NE(s, nullptr);
    // Frames race the worker: each polls for the samples until they have arrived.
    int frames = 0;
    while (s->m_BGMusic == 0 && frames < 120) {
        g.app->Tick(1.0 / 60);
        ++frames;
    }
    s->WaitForMusic();
    g.app->Tick(1.0 / 60);
    ASSERT_NE(s->m_BGMusic, 0u);
    auto music = g.audio->CallsOf(Call::Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].clip, s->m_BGMusic);
    EXPECT_EQ(g.audio->Samples(s->m_BGMusic).size(), static_cast<std::size_t>(qm::MusicSynth::kLoopSamples));
}

TEST(MusicThread, AGameEndedWhileTheLoopIsBeingMadeWaitsForItsWorker) {
    for (int round = 0; round < 3; ++round) {
        Game g;
        g.app->Tick(1.0 / 60);
        g.app.reset();  // the worker may still run: the scene's end waits for it
        EXPECT_FALSE(g.audio->MusicPlaying());
    }
}

TEST(MusicThread, AJobHandsOverItsSamplesOnce) {
    qm::SynthJob job;
    EXPECT_FALSE(job.Pending());
    EXPECT_FALSE(job.Poll());
    job.Wait();  // not started: returns at once
    EXPECT_TRUE(job.Take().empty());

    job.Start([] { return std::vector<std::int16_t>{1, -2, 3}; });
    EXPECT_TRUE(job.Pending());
    while (!job.Poll()) {
    }
    EXPECT_EQ(job.Take(), (std::vector<std::int16_t>{1, -2, 3}));
    EXPECT_FALSE(job.Pending());
    EXPECT_FALSE(job.Poll());
    EXPECT_TRUE(job.Take().empty());
    job.Start([] { return std::vector<std::int16_t>{9}; });  // once only
    EXPECT_FALSE(job.Pending());
}

TEST(MusicThread, TheWorkWaitsForTheFrameAfterTheFirst) {
    // The first frame is drawn with no synthesis competing for the processor: nothing runs
    // until the second poll.
    std::atomic<int> runs{0};
    qm::SynthJob job;
    job.Start([&runs] {
        ++runs;
        return std::vector<std::int16_t>{7};
    });
    EXPECT_FALSE(job.Poll());
    EXPECT_EQ(runs.load(), 0);
    while (!job.Poll()) {
    }
    EXPECT_EQ(job.Take(), (std::vector<std::int16_t>{7}));
    EXPECT_EQ(runs.load(), 1);

    // Waiting before the work has begun runs it on the waiting thread, once.
    qm::SynthJob early;
    early.Start([&runs] {
        ++runs;
        return std::vector<std::int16_t>{8};
    });
    early.Wait();
    EXPECT_EQ(runs.load(), 2);
    EXPECT_TRUE(early.Poll());
    EXPECT_TRUE(early.Poll());  // a later poll starts no second run
    EXPECT_EQ(early.Take(), (std::vector<std::int16_t>{8}));
    EXPECT_EQ(runs.load(), 2);
}

}  // namespace
