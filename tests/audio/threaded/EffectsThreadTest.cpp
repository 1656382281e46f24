// The sound effects are synthesised in one batch on a thread of their own after the start; these
// runs let the thread checker watch the hand-over, and check that an effect sounds the same
// whether it arrived with the batch or was waited for.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/SoundSynth.h"
#include "RecordingGame.h"

namespace {

using Call = plat::RecordingAudio::Call;

struct Game : qmtest::RecordingGame {
    // Every row's clip holds exactly the samples of its effect.
    void ExpectEveryEffectAsSynthesised(const qm::SoundManager& s) const {
        for (const qm::SoundModel& m : s.m_ListSound) {
            SCOPED_TRACE(m.strName);
            ASSERT_NE(m.clip, 0u);
            EXPECT_FALSE(m.synthOnFirstPlay);
            EXPECT_EQ(audio->Samples(m.clip), qm::SoundSynth::Effect(m.soundName));
        }
    }
};

TEST(EffectsThread, AnEffectPlayedBeforeTheBatchArrivesWaitsForItAndSoundsTheSame) {
    Game g;
    qm::SoundManager* s = qm::SoundManager::Instance();
    ASSERT_NE(s, nullptr);
    s->PlaySoundFx(qm::SoundName::Place);  // before any frame: the batch is still to come
    auto shots = g.audio->CallsOf(Call::Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(g.audio->Samples(shots[0].clip), qm::SoundSynth::Effect(qm::SoundName::Place));
    g.ExpectEveryEffectAsSynthesised(*s);
}

TEST(EffectsThread, FramesRunWhileTheBatchIsMadeAndEveryRowGetsItsClip) {
    Game g;
    qm::SoundManager* s = qm::SoundManager::Instance();
    ASSERT_NE(s, nullptr);
    const auto clipsAtStart = g.audio->CallsOf(Call::Kind::CreateClip).size();
    // Frames race the worker; playing an effect after them waits for it if it is still going.
    for (int f = 0; f < 30; ++f) g.app->Tick(1.0 / 60);
    s->PlaySoundFx(qm::SoundName::Rotate);
    g.ExpectEveryEffectAsSynthesised(*s);
    // Each effect was uploaded once, in the batch; none was made again at its play.
    EXPECT_EQ(g.audio->CallsOf(Call::Kind::CreateClip).size() - clipsAtStart,
              s->m_ListSound.size() + (s->m_BGMusic != 0 ? 1u : 0u));
}

TEST(EffectsThread, AGameEndedWhileTheBatchIsBeingMadeWaitsForItsWorker) {
    for (int round = 0; round < 3; ++round) {
        Game g;
        g.app->Tick(1.0 / 60);
        g.app->Tick(1.0 / 60);
        g.app.reset();  // the worker may still run: the scene's end waits for it
    }
}

}  // namespace
