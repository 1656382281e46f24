// The simulated network delivering freely on its own thread while the caller keeps loading,
// showing, closing, replacing listeners and destroying ads: no callback after a Destroy or a
// SetListener has returned, and every outcome accounted for. Meant to run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

#include "platform/SimulatedAdNetwork.h"

namespace {

using plat::AdKind;
using plat::SimulatedAdNetwork;

// What one listener generation heard. `retired` is set by the caller once the listener has been
// replaced or its ad destroyed: a call after that is a fault.
struct Ear {
    std::atomic<bool> retired{false};
    std::atomic<int> afterRetired{0};
    std::atomic<int> outcomes{0};
    std::atomic<int> earned{0};
    std::atomic<int> closed{0};
    std::atomic<int> calls{0};

    void Hit() {
        calls.fetch_add(1);
        if (retired.load()) afterRetired.fetch_add(1);
    }
    plat::AdListener Listener() {
        plat::AdListener l;
        l.onLoaded = [this] { Hit(); outcomes.fetch_add(1); };
        l.onFailedToLoad = [this](const std::string&) { Hit(); outcomes.fetch_add(1); };
        l.onOpening = [this] { Hit(); };
        l.onClosed = [this] { Hit(); closed.fetch_add(1); };
        l.onFailedToShow = [this](const std::string&) { Hit(); };
        l.onEarnedReward = [this](const std::string&, double) { Hit(); earned.fetch_add(1); };
        l.onLeavingApplication = [this] { Hit(); };
        return l;
    }
};

TEST(SimulatedAdNetworkStressTest, ThousandsOfEventsWhileTheCallerChurns) {
    plat::AdSettings s;
    s.latency = 0.01;
    s.fail = true;
    s.rewardSeconds = 0.02;
    SimulatedAdNetwork net(s, /*lockstep*/ false);
    std::mt19937 rng(12345);

    struct Slot {
        plat::AdHandle ad = 0;
        AdKind kind = AdKind::Interstitial;
        std::vector<std::unique_ptr<Ear>> ears;  // every generation, kept to the end
        Ear* Current() { return ears.back().get(); }
    };
    std::vector<Slot> slots(12);
    auto make = [&](Slot& slot, AdKind kind) {
        slot.kind = kind;
        slot.ad = kind == AdKind::Rewarded ? net.CreateRewarded("r")
                  : kind == AdKind::Banner ? net.CreateBanner("b", plat::BannerPosition::Bottom)
                                           : net.CreateInterstitial("i");
        slot.ears.push_back(std::make_unique<Ear>());
        net.SetListener(slot.ad, slot.Current()->Listener());
    };
    for (std::size_t i = 0; i < slots.size(); ++i) make(slots[i], static_cast<AdKind>(i % 3));

    // At least 40000 steps, and on until thousands of events have crossed: how many a number of
    // steps brings depends on how often the scheduler lets the network's thread run beside them.
    const long kEvents = 4000;
    long shownRewarded = 0, closes = 0, earnsNow = 0;
    for (long step = 0; step < 40000 || (net.EventsDelivered() < kEvents && step < 4000000); ++step) {
        Slot& slot = slots[rng() % slots.size()];
        switch (rng() % 11) {
            case 0: case 1: net.Load(slot.ad, {}); break;
            case 3:
                if (net.IsLoaded(slot.ad) && !net.Showing()) {
                    net.Show(slot.ad);
                    if (slot.kind == AdKind::Rewarded && net.Showing()) ++shownRewarded;
                }
                break;
            case 4:
                if (net.CloseShown()) ++closes;
                break;
            case 5:
                if (net.EarnShownReward()) ++earnsNow;
                break;
            case 6:
                net.ClickShown();
                break;
            case 7: {  // a new listener; the old one must fall silent at once
                Ear* old = slot.Current();
                slot.ears.push_back(std::make_unique<Ear>());
                net.SetListener(slot.ad, slot.Current()->Listener());
                old->retired = true;
                break;
            }
            case 8: {  // the ad goes, a new one takes its place
                Ear* old = slot.Current();
                net.Destroy(slot.ad);
                old->retired = true;
                make(slot, slot.kind);
                break;
            }
            default: net.AdvanceTime(0.005); break;  // 9 and 10
        }
        if (step % 97 == 0) net.WaitIdle();  // now and then the caller lets the network catch up
    }
    net.CloseShown();
    net.AdvanceTime(1);
    net.WaitIdle();

    long calls = 0, outcomes = 0, earned = 0;
    for (Slot& slot : slots) {
        for (auto& ear : slot.ears) {
            EXPECT_EQ(ear->afterRetired.load(), 0);
            calls += ear->calls;
            outcomes += ear->outcomes;
            earned += ear->earned;
        }
    }
    const long loads = net.LoadsStarted(AdKind::Banner) + net.LoadsStarted(AdKind::Interstitial) +
                       net.LoadsStarted(AdKind::Rewarded);
    EXPECT_GE(calls, kEvents);  // thousands of events really crossed threads
    RecordProperty("networkEvents", static_cast<int>(calls));
    EXPECT_LE(outcomes, loads);
    EXPECT_LE(earned, shownRewarded);
    EXPECT_GE(earned, 1);
    EXPECT_GT(closes + earnsNow, 0);
    EXPECT_EQ(calls, net.EventsDelivered());
}

}  // namespace
