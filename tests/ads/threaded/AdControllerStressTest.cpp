// The ad controller with its network's events arriving on another thread while the main loop
// runs frames: every reward paid exactly once, whatever the order and however often the events
// come. Meant to run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "ads/AdsWorld.h"
#include "platform/NullAdNetwork.h"

namespace {

using adtest::AdsWorld;
using qm::RewardVideoType;

// Full-screen cycles through the simulated network delivering freely on its own thread: the
// player takes the reward at once, waits for it, or closes the video before it comes.
TEST(AdControllerStressTest, SimulatedNetworkOnItsOwnThreadPaysEachEarnedRewardOnce) {
    plat::AdSettings s;
    s.latency = 0;
    s.rewardSeconds = 0.05;
    AdsWorld w(s, /*lockstep*/ false);
    std::mt19937 rng(7);
    // Runs frames until `done`, letting the network catch up whenever it is not done yet.
    auto until = [&](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            w.Frame();
            if (!done()) w.net->WaitIdle();
        }
        return done();
    };

    const int cycles = 1500;
    int expected = 0;
    for (int c = 0; c < cycles; ++c) {
        ASSERT_TRUE(until([&] { return w.ads->IsRewardVideoLoaded() && !w.net->Showing(); })) << "cycle " << c;
        const plat::AdHandle video = w.ads->rewardBasedVideo;
        w.ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
        ASSERT_TRUE(w.net->Showing());
        switch (rng() % 3) {
            case 0:  // taken at once
                ASSERT_TRUE(w.net->EarnShownReward());
                ++expected;
                break;
            case 1:  // watched until the network grants it
                ASSERT_TRUE(until([&] {
                    auto shown = w.net->Showing();
                    return shown && shown->rewardEarned;
                }));
                ++expected;
                break;
            default:  // closed before any network time passed: no reward
                break;
        }
        w.net->CloseShown();
        ASSERT_TRUE(until([&] { return w.ads->RewardsPaid() == expected && w.ads->rewardBasedVideo != video; }))
            << "cycle " << c;
    }
    w.net->WaitIdle();
    w.Seconds(0.5);
    EXPECT_EQ(w.ads->RewardsPaid(), expected);
    EXPECT_EQ(static_cast<int>(w.targets->paid.size()), expected);
    EXPECT_EQ(w.ads->RewardsDropped(), 0);
    EXPECT_GT(w.net->EventsDelivered(), 3 * cycles);  // opening, closed, loaded, rewards...
    RecordProperty("networkEvents", static_cast<int>(w.net->EventsDelivered()));
    EXPECT_GT(expected, cycles / 2);
}

// A network that reports on its own thread whatever a test scripts, in any order and as often
// as scripted. Every ad is loaded at once; showing one hands its script to the thread.
class ScriptedNetwork : public plat::NullAdNetwork {
public:
    enum class Ev { Earned, Closed, Opening, Loaded, Leaving };
    using Script = std::vector<Ev>;

    ScriptedNetwork() : m_Thread([this] { Run(); }) {}
    ~ScriptedNetwork() override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

    /// The script the next Show hands over.
    std::function<Script()> nextScript;
    /// Scripts played to their end, and the events they delivered.
    std::atomic<int> played{0};
    std::atomic<int> delivered{0};

    /// Blocks until `n` scripts have been played to their end; false when that has not happened
    /// within a minute (a lost event then fails the test instead of hanging it: the scripts
    /// themselves take microseconds, so no correct run comes near the limit).
    bool WaitPlayed(int n) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Done.wait_for(lock, std::chrono::seconds(60), [&] { return played.load() >= n; });
    }

    plat::AdHandle CreateBanner(const std::string&, plat::BannerPosition) override { return Make(); }
    plat::AdHandle CreateInterstitial(const std::string&) override { return Make(); }
    plat::AdHandle CreateRewarded(const std::string&) override { return Make(); }
    void SetListener(plat::AdHandle ad, plat::AdListener l) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Listeners[ad] = std::make_shared<const plat::AdListener>(std::move(l));
        }
        std::lock_guard<std::mutex> barrier(m_Calling);
    }
    void Destroy(plat::AdHandle ad) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Listeners.erase(ad);
        }
        std::lock_guard<std::mutex> barrier(m_Calling);
    }
    bool IsLoaded(plat::AdHandle) const override { return true; }
    void Show(plat::AdHandle ad) override {
        Script script = nextScript ? nextScript() : Script{};
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Jobs.push_back({ad, std::move(script)});
        }
        m_Wake.notify_all();
    }

private:
    plat::AdHandle Make() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Next++;
    }
    void Run() {
        std::minstd_rand jitter(99);
        std::atomic<unsigned> spin{0};
        for (;;) {
            std::pair<plat::AdHandle, Script> job;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
                if (m_Stop) return;
                job = std::move(m_Jobs.front());
                m_Jobs.pop_front();
            }
            for (Ev e : job.second) {
                // A short spin of random length, so events fall at varying points of the frames
                // running beside it (a spin keeps the core: giving it up on a busy machine would
                // make the wait a matter of the scheduler's time slices).
                for (unsigned i = jitter() % 4000; i > 0; --i) spin.fetch_add(1, std::memory_order_relaxed);
                std::lock_guard<std::mutex> calling(m_Calling);
                std::shared_ptr<const plat::AdListener> l;
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    auto it = m_Listeners.find(job.first);
                    if (it != m_Listeners.end()) l = it->second;
                }
                if (!l) continue;
                delivered.fetch_add(1);
                if (e == Ev::Earned && l->onEarnedReward) l->onEarnedReward("Reward", 1);
                if (e == Ev::Closed && l->onClosed) l->onClosed();
                if (e == Ev::Opening && l->onOpening) l->onOpening();
                if (e == Ev::Loaded && l->onLoaded) l->onLoaded();
                if (e == Ev::Leaving && l->onLeavingApplication) l->onLeavingApplication();
            }
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                played.fetch_add(1);
            }
            m_Done.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::mutex m_Calling;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::map<plat::AdHandle, std::shared_ptr<const plat::AdListener>> m_Listeners;
    std::deque<std::pair<plat::AdHandle, Script>> m_Jobs;
    plat::AdHandle m_Next = 1;
    bool m_Stop = false;
    std::thread m_Thread;  // last
};

// Each cycle shows a video and lets the network's thread report its shuffled script while a few
// frames run beside it; then the main loop waits for the rest of the script before it looks at
// the payout. The wait is on the script, not on a number of frames: how far the thread gets
// during those frames is up to the machine's scheduler (on a busy or single core it may not run
// at all), so a frame budget would only measure the machine.
TEST(AdControllerStressTest, EventsInAnyOrderAndRepeatedFromTheNetworksThreadPayExactlyOnce) {
    using Ev = ScriptedNetwork::Ev;
    AdsWorld w(plat::AdSettings{}, true, false);
    auto scripted = std::make_unique<ScriptedNetwork>();
    ScriptedNetwork* net = scripted.get();
    w.services.SetAds(std::move(scripted));
    w.net = nullptr;
    std::mt19937 rng(2024);
    net->nextScript = [&rng] {
        // The reward once or twice, the closing, and some noise, shuffled.
        ScriptedNetwork::Script s{Ev::Earned, Ev::Closed, Ev::Opening};
        if (rng() % 2) s.push_back(Ev::Earned);
        if (rng() % 3 == 0) s.push_back(Ev::Leaving);
        if (rng() % 3 == 0) s.push_back(Ev::Loaded);
        std::shuffle(s.begin(), s.end(), rng);
        return s;
    };
    w.Start();
    w.Seconds(0.1);

    const int cycles = 2500;
    std::uniform_int_distribution<int> overlap(0, 12);
    for (int c = 0; c < cycles; ++c) {
        const plat::AdHandle video = w.ads->rewardBasedVideo;
        ASSERT_NE(video, 0u);
        w.ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
        // Frames run while the network's thread reports; then the main loop waits for it.
        for (int f = overlap(rng); f > 0 && net->played.load() < c + 1; --f) w.Frame();
        ASSERT_TRUE(net->WaitPlayed(c + 1)) << "cycle " << c << ": the network's script never ended";
        ASSERT_TRUE(w.Until([&] { return w.ads->RewardsPaid() == c + 1 && w.ads->rewardBasedVideo != video; }, 10))
            << "cycle " << c << ": paid " << w.ads->RewardsPaid();
    }
    w.Seconds(0.5);
    EXPECT_EQ(w.ads->RewardsPaid(), cycles);
    EXPECT_EQ(static_cast<int>(w.targets->paid.size()), cycles);
    EXPECT_EQ(w.ads->RewardsDropped(), 0);
    EXPECT_FALSE(w.Open(qm::PopupName::PopupWaiting));
    EXPECT_GT(net->delivered.load(), 4 * cycles);
    RecordProperty("networkEvents", net->delivered.load());
}

}  // namespace
