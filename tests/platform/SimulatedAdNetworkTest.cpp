// The simulated ad network in lockstep: what each profile delivers and when, in network time.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SimulatedAdNetwork.h"

namespace {

using plat::AdKind;
using plat::SimulatedAdNetwork;

// Collects "<tag> <event>" lines from the network's thread, with the network time of delivery.
struct Recorder {
    // Guards lines and lastThread: the callbacks write both from the network's thread while the
    // test thread empties lines.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::thread::id lastThread;
    SimulatedAdNetwork* net = nullptr;

    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
        lastThread = std::this_thread::get_id();
    }
    // Swaps the list for an empty one under the lock, so an event is returned once and the next
    // check sees only what came after this call.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(lines, {});
    }
    // Each callback holds its own copy of the tag but only the address of the recorder, which must
    // therefore stay alive as long as callbacks can run. A reward's name is dropped and its amount
    // cut to a whole number, so 1.0 is recorded as "reward 1".
    plat::AdListener For(const std::string& tag) {
        plat::AdListener l;
        l.onLoaded = [this, tag] { Add(tag + " loaded"); };
        l.onFailedToLoad = [this, tag](const std::string& m) { Add(tag + " failed: " + m); };
        l.onOpening = [this, tag] { Add(tag + " opening"); };
        l.onClosed = [this, tag] { Add(tag + " closed"); };
        l.onFailedToShow = [this, tag](const std::string& m) { Add(tag + " failed to show: " + m); };
        l.onEarnedReward = [this, tag](const std::string&, double amount) {
            Add(tag + " reward " + std::to_string(static_cast<int>(amount)));
        };
        l.onLeavingApplication = [this, tag] { Add(tag + " leaving"); };
        return l;
    }
};

using Lines = std::vector<std::string>;

// Advances in 1/60 s frames for `seconds` and returns what arrived.
Lines Frames(SimulatedAdNetwork& net, Recorder& rec, double seconds) {
    // Adding 0.5 rounds to the nearest frame, as a plain cast would lose one to binary fractions.
    // In the "slow" profile 8.1 - 7.9 comes out just below 0.2, times 60 just below 12, and would
    // be cut to 11 frames.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    // Take follows the last step directly, so this relies on AdvanceTime having delivered whatever
    // fell due before it returns.
    for (int i = 0; i < frames; ++i) net.AdvanceTime(1.0 / 60);
    return rec.Take();
}

// Brackets the arrival of each outcome between two moments. With 0.45 and 0.55 nothing may come in
// the first 27 frames and exactly one event must come in the next 6; for "slow" the figures are
// 474 and 12 frames.
TEST(SimulatedAdNetworkTest, ProfilesFillFailAndTakeTheirTime) {
    struct Case {
        const char* profile;
        double before;   // seconds after a load with nothing delivered yet
        double outcome;  // by then the outcome has arrived
        Lines firstFour; // the outcomes of four loads in a row, each awaited
    };
    const Case cases[] = {
        {"fill", 0.45, 0.55, {"i loaded", "i loaded", "i loaded", "i loaded"}},
        {"none", 0.45, 0.55, {"i failed: No fill", "i failed: No fill", "i failed: No fill", "i failed: No fill"}},
        {"flaky", 0.45, 0.55, {"i failed: Network error", "i loaded", "i failed: Network error", "i loaded"}},
        {"slow", 7.9, 8.1, {"i loaded", "i loaded", "i loaded", "i loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        auto settings = plat::AdSettings::Profile(c.profile);
        // Profile gives an empty result for a name it does not know, so this must stop the test
        // before the dereference below.
        ASSERT_TRUE(settings);
        SimulatedAdNetwork net(*settings);
        Recorder rec;
        plat::AdHandle ad = net.CreateInterstitial("unit");
        net.SetListener(ad, rec.For("i"));
        Lines got;
        for (int i = 0; i < 4; ++i) {
            net.Load(ad, {});
            EXPECT_TRUE(Frames(net, rec, c.before).empty());
            // From the second round on, a filled ad is still unshown when it is loaded again, so
            // this also checks that starting a load gives up the earlier fill.
            EXPECT_FALSE(net.IsLoaded(ad));
            Lines l = Frames(net, rec, c.outcome - c.before);
            // Must be an ASSERT, because l[0] is read next and does not exist if nothing arrived.
            ASSERT_EQ(l.size(), 1u);
            got.push_back(l[0]);
            EXPECT_EQ(net.IsLoaded(ad), l[0] == "i loaded");
        }
        EXPECT_EQ(got, c.firstFour);
        // Failed loads count as well: the "none" profile never fills and still reaches 4.
        EXPECT_EQ(net.LoadsStarted(AdKind::Interstitial), 4);
    }
    EXPECT_FALSE(plat::AdSettings::Profile("sometimes"));
}

// Each kind's first load fails and its second fills. With one count for both, the rewarded load
// would be the second overall and would fill at once.
TEST(SimulatedAdNetworkTest, FlakyCountsEachKindOnItsOwn) {
    SimulatedAdNetwork net(*plat::AdSettings::Profile("flaky"));
    Recorder rec;
    plat::AdHandle b = net.CreateBanner("b", plat::BannerPosition::Bottom);
    plat::AdHandle r = net.CreateRewarded("r");
    net.SetListener(b, rec.For("b"));
    net.SetListener(r, rec.For("r"));
    net.Load(b, {});
    net.Load(r, {});
    // Two outcomes due at the same moment arrive in the order the loads were started. The 30
    // frames here must be enough, whatever rounding there is in the summed frame times.
    EXPECT_EQ(Frames(net, rec, 0.5), (Lines{"b failed: Network error", "r failed: Network error"}));
    net.Load(r, {});
    EXPECT_EQ(Frames(net, rec, 0.5), (Lines{"r loaded"}));
}

TEST(SimulatedAdNetworkTest, EventsArriveOnTheNetworksOwnThread) {
    SimulatedAdNetwork net;
    Recorder rec;
    std::vector<plat::AdapterStatus> adapters;
    int initCalls = 0;
    // Runs on the network's thread and writes to this test's locals by reference. Add comes after
    // those writes and releases the mutex that Take later locks, so once "init" has been taken the
    // test thread can read adapters and initCalls.
    net.Initialise([&](const std::vector<plat::AdapterStatus>& s) {
        adapters = s;
        ++initCalls;
        rec.Add("init");
    });
    plat::AdHandle ad = net.CreateRewarded("r");
    net.SetListener(ad, rec.For("r"));
    net.Load(ad, {});
    EXPECT_TRUE(rec.Take().empty());  // nothing before the loop moves time on
    EXPECT_EQ(Frames(net, rec, 0.5), (Lines{"init", "r loaded"}));
    EXPECT_NE(rec.lastThread, std::this_thread::get_id());
    EXPECT_EQ(initCalls, 1);
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].state, 1);
    // Another second of network time, to show that the initialisation callback is not repeated.
    Frames(net, rec, 1);
    EXPECT_EQ(initCalls, 1);
}

TEST(SimulatedAdNetworkTest, RewardedShowingEarnsAfterItsCountdownUnlessClosedFirst) {
    plat::AdSettings s;
    // Even with no latency the outcome waits for time to move: it is picked up by the frames after
    // Load, not inside the call.
    s.latency = 0;
    s.rewardSeconds = 5;
    SimulatedAdNetwork net(s);
    Recorder rec;
    plat::AdHandle ad = net.CreateRewarded("r");
    net.SetListener(ad, rec.For("r"));

    // Watched to the end, then closed.
    net.Load(ad, {});
    EXPECT_EQ(Frames(net, rec, 0.1), (Lines{"r loaded"}));
    net.Show(ad);
    ASSERT_TRUE(net.Showing());
    EXPECT_EQ(net.Showing()->kind, AdKind::Rewarded);
    EXPECT_FALSE(net.IsLoaded(ad));  // shown once
    EXPECT_EQ(Frames(net, rec, 2), (Lines{"r opening"}));
    // The countdown starts at Show, so 5 s less 120 frames leaves 3 s. The tolerance takes up the
    // rounding of those 120 additions.
    EXPECT_NEAR(net.Showing()->rewardIn, 3.0, 1e-6);
    // Reaches 4.9 s of the 5 s countdown; the 0.2 s on the next line crosses it.
    EXPECT_EQ(Frames(net, rec, 2.9), Lines{});
    EXPECT_EQ(Frames(net, rec, 0.2), (Lines{"r reward 1"}));
    EXPECT_TRUE(net.Showing()->rewardEarned);
    EXPECT_FALSE(net.EarnShownReward());  // once per showing
    EXPECT_TRUE(net.CloseShown());
    EXPECT_FALSE(net.Showing());
    EXPECT_EQ(Frames(net, rec, 10), (Lines{"r closed"}));

    // Closed after 4 s: no reward, then or later.
    net.Load(ad, {});
    Frames(net, rec, 0.1);
    net.Show(ad);
    // Stops one second short of the reward. The returned "r opening" is dropped here, so the check
    // below sees only what follows the close.
    Frames(net, rec, 4);
    net.CloseShown();
    EXPECT_EQ(Frames(net, rec, 10), (Lines{"r closed"}));

    // Reward taken at once and closed in the same frame: both arrive, in that order.
    net.Load(ad, {});
    Frames(net, rec, 0.1);
    net.Show(ad);
    // No frame has run since Show, so even the opening has not been delivered yet. The ten seconds
    // below also run past the 5 s countdown, showing that an early reward is not paid a second
    // time.
    EXPECT_TRUE(net.EarnShownReward());
    EXPECT_TRUE(net.CloseShown());
    EXPECT_EQ(Frames(net, rec, 10), (Lines{"r opening", "r reward 1", "r closed"}));
}

TEST(SimulatedAdNetworkTest, ShowsThatCannotHappenReportFailure) {
    plat::AdSettings s;
    s.latency = 0;
    SimulatedAdNetwork net(s);
    Recorder rec;
    plat::AdHandle i = net.CreateInterstitial("i");
    plat::AdHandle r = net.CreateRewarded("r");
    net.SetListener(i, rec.For("i"));
    net.SetListener(r, rec.For("r"));
    // Nothing was loaded. Show has no result to test here; the refusal comes through the listener,
    // once time moves.
    net.Show(i);
    EXPECT_EQ(Frames(net, rec, 0.1), (Lines{"i failed to show: Ad not ready"}));
    net.Load(i, {});
    net.Load(r, {});
    Frames(net, rec, 0.1);
    net.Show(i);
    net.Show(r);  // one full-screen ad at a time
    EXPECT_EQ(Frames(net, rec, 0.1), (Lines{"i opening", "r failed to show: Another ad is on screen"}));
    // Being refused because another ad is on screen does not use up the load, unlike the expired
    // show at the end of this test.
    EXPECT_TRUE(net.IsLoaded(r));
    EXPECT_TRUE(net.ClickShown());
    net.CloseShown();
    EXPECT_EQ(Frames(net, rec, 0.1), (Lines{"i leaving", "i closed"}));
    // With no ad on screen both calls return false, and neither sends an event.
    EXPECT_FALSE(net.CloseShown());
    EXPECT_FALSE(net.ClickShown());

    s.failShows = true;
    // The rewarded ad was loaded under the old settings, so failShows is shown to act on ads that
    // are already loaded.
    net.Configure(s);
    net.Show(r);
    EXPECT_EQ(Frames(net, rec, 0.1), (Lines{"r failed to show: Ad expired"}));
    EXPECT_FALSE(net.IsLoaded(r));
}

TEST(SimulatedAdNetworkTest, DestroyedAdsAndReplacedLoadsReportNothingMore) {
    SimulatedAdNetwork net;  // 0.5 s latency
    Recorder rec;
    plat::AdHandle a = net.CreateInterstitial("i");
    plat::AdHandle b = net.CreateBanner("b", plat::BannerPosition::Bottom);
    net.SetListener(a, rec.For("a"));
    net.SetListener(b, rec.For("b"));
    net.Load(a, {});
    net.Load(b, {});
    Frames(net, rec, 0.3);
    net.Load(b, {});  // replaces the first load: one outcome, 0.5 s after this one
    net.Destroy(a);
    // Now at 0.6 s. Both first loads were due at 0.5 s, so silence means that Destroy and the
    // second Load each cancelled one. The replacement is due at 0.8 s, inside the next 0.3 s.
    EXPECT_EQ(Frames(net, rec, 0.3), Lines{});
    EXPECT_EQ(Frames(net, rec, 0.3), (Lines{"b loaded"}));
    EXPECT_FALSE(net.IsLoaded(a));
    EXPECT_EQ(net.LiveAds(), 1);
    // A filled banner stays out of sight until Show is called.
    EXPECT_FALSE(net.BannerVisible());
    net.Show(b);
    EXPECT_TRUE(net.BannerVisible());
    net.Hide(b);
    EXPECT_FALSE(net.BannerVisible());

    // A listener replaced while a load is on its way: only the new one hears of it.
    net.Load(b, {});
    net.SetListener(b, rec.For("b2"));
    EXPECT_EQ(Frames(net, rec, 0.6), (Lines{"b2 loaded"}));
    // Calls on unknown handles are ignored.
    net.Load(999, {});
    net.Show(999);
    net.Destroy(999);
    EXPECT_FALSE(net.IsLoaded(999));
    EXPECT_EQ(Frames(net, rec, 1), Lines{});
}

TEST(SimulatedAdNetworkTest, ConfigureAppliesToLoadsStartedAfterIt) {
    SimulatedAdNetwork net;
    Recorder rec;
    plat::AdHandle ad = net.CreateRewarded("r");
    net.SetListener(ad, rec.For("r"));
    net.Load(ad, {});  // fixed at the old settings: fills after 0.5 s
    plat::AdSettings s = *net.Settings();
    s.fillRewarded = false;
    s.latency = -3;  // reads as 0
    net.Configure(s);
    // The negative latency is corrected as it is stored, so Settings gives back 0 and not -3.
    EXPECT_EQ(net.Settings()->latency, 0);
    EXPECT_EQ(Frames(net, rec, 0.6), (Lines{"r loaded"}));
    net.Load(ad, {});
    // A single frame is enough at zero latency, and the failure shows that fillRewarded now
    // applies.
    EXPECT_EQ(Frames(net, rec, 1.0 / 60), (Lines{"r failed: No fill"}));
}

}  // namespace
