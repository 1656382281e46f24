// The advertising rules in virtual time: loading and retries, the interstitial's delay, spacing
// and return-to-app rule, the rewarded video's polling, fallback and payout, and where a reward
// may still be paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsWorld.h"
#include "engine/Log.h"
#include "support/GlobalConfig.h"
#include "platform/NullAdNetwork.h"

namespace {

using adtest::AdsWorld;
using plat::AdKind;
using qm::PopupName;
using qm::RewardVideoType;
using Lines = std::vector<std::string>;

plat::AdSettings Fill() { return plat::AdSettings{}; }

plat::AdSettings With(bool banner, bool inter, bool rewarded, double latency = 0.5) {
    plat::AdSettings s;
    s.fillBanner = banner;
    s.fillInterstitial = inter;
    s.fillRewarded = rewarded;
    s.latency = latency;
    return s;
}

// Frames at which events of one "kind action" happened.
std::vector<long> FramesOf(const Lines& events, const std::string& what) {
    std::vector<long> out;
    for (const std::string& e : events) {
        auto at = e.find('@');
        if (e.substr(0, at) == what) out.push_back(std::stol(e.substr(at + 1)));
    }
    return out;
}

bool Contains(const Lines& events, const std::string& what) {
    return std::find(events.begin(), events.end(), what) != events.end();
}

void Focus(AdsWorld& w, bool focused) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::Focus;
    e.flag = focused;
    w.scene->input().Queue(e);
    w.Frame();
}

// Captures the engine log (both kinds of line) while alive; debug lines switched on.
struct LogCapture {
    std::vector<std::string> lines;
    eng::Log::Sink old;
    bool oldDebug = qm::GlobalConfig::isDebugMode;
    LogCapture() {
        qm::GlobalConfig::isDebugMode = true;
        old = eng::Log::SetSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        eng::Log::SetSink(old);
        qm::GlobalConfig::isDebugMode = oldDebug;
    }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

// ---- Loading and retry ----------------------------------------------------------------------------------

TEST(AdLoadingTest, StartupRequestsBannerInterstitialAndRewardedInThatOrderThenTheyLoad) {
    AdsWorld w(Fill());
    EXPECT_TRUE(w.AdEvents().empty());  // nothing before the first frame
    w.Frame();
    EXPECT_EQ(w.AdEvents(), (Lines{"banner request", "interstitial request", "rewarded request"}));
    EXPECT_FALSE(w.ads->IsRewardVideoLoaded());
    w.Seconds(1);
    EXPECT_EQ(w.AdEvents(), (Lines{"banner loaded", "interstitial loaded", "rewarded loaded"}));
    EXPECT_TRUE(w.ads->IsRewardVideoLoaded());
    EXPECT_TRUE(w.net->IsLoaded(w.ads->interstitial));
    EXPECT_TRUE(w.net->IsLoaded(w.ads->bannerView));
    EXPECT_FALSE(w.net->BannerVisible());  // the banner is loaded, never shown
    EXPECT_EQ(w.ads->bigBannerView, 0u);
}

TEST(AdLoadingTest, WithoutNetworkBannerRetriesEvery15sAndTheOthersEvery10sFromEachFailure) {
    AdsWorld w(*plat::AdSettings::Profile("none"));
    w.Seconds(100);
    Lines events = w.AdEvents(true);
    EXPECT_TRUE(FramesOf(events, "banner loaded").empty());
    // A failure arrives 0.5 s after its request; the reload follows 15 s (banner) or 10 s later.
    struct Kind {
        const char* name;
        double interval;
        std::size_t requests;  // in 100 s
    };
    for (const Kind& k : {Kind{"banner", 15.5, 7}, Kind{"interstitial", 10.5, 10}, Kind{"rewarded", 10.5, 10}}) {
        SCOPED_TRACE(k.name);
        std::vector<long> req = FramesOf(events, std::string(k.name) + " request");
        std::vector<long> fail = FramesOf(events, std::string(k.name) + " failed");
        ASSERT_EQ(req.size(), k.requests);
        EXPECT_GE(fail.size(), req.size() - 1);
        for (std::size_t i = 1; i < req.size(); ++i) EXPECT_NEAR((req[i] - req[i - 1]) / 60.0, k.interval, 0.1);
    }
    EXPECT_FALSE(w.Open(PopupName::PopupMessage));  // the player is told nothing
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
}

TEST(AdLoadingTest, TwoBannerFailuresFiveSecondsApartGiveOneReloadAfterTheSecond) {
    AdsWorld w(Fill());
    w.Seconds(1);
    ASSERT_EQ(w.net->LoadsStarted(AdKind::Banner), 1);
    w.ads->HandleOnBannweAdFailedToLoad(w.ads->bannerView, "first");
    w.Seconds(5);
    w.ads->HandleOnBannweAdFailedToLoad(w.ads->bannerView, "second");
    w.Seconds(14.8);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), 1);
    w.Seconds(0.4);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), 2);  // into the same banner
    w.Seconds(30);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), 2);
}

TEST(AdLoadingTest, FlakyNetworkFailedLoadsAreRetriedAndThenFill) {
    AdsWorld w(*plat::AdSettings::Profile("flaky"));
    w.Seconds(1);
    EXPECT_FALSE(w.ads->IsRewardVideoLoaded());
    Lines first = w.AdEvents();
    EXPECT_TRUE(Contains(first, "rewarded failed"));
    EXPECT_TRUE(Contains(first, "interstitial failed"));
    w.Seconds(9);
    EXPECT_FALSE(w.ads->IsRewardVideoLoaded());
    w.Seconds(1.2);  // 10 s after the failure a new rewarded video is asked for, and fills
    EXPECT_TRUE(w.ads->IsRewardVideoLoaded());
    EXPECT_TRUE(w.net->IsLoaded(w.ads->interstitial));
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Rewarded), 2);
}

TEST(AdLoadingTest, ARequestDiscardsTheInterstitialInHandEvenWhileItLoads) {
    AdsWorld w(With(true, true, true, 5));
    w.Frame();
    plat::AdHandle first = w.ads->interstitial;
    const int live = w.net->LiveAds();
    w.ads->RequestInterstitial();
    w.Frame();
    EXPECT_NE(w.ads->interstitial, first);
    EXPECT_EQ(w.net->LiveAds(), live);  // the predecessor was destroyed, not kept
    w.Seconds(6);
    EXPECT_TRUE(w.net->IsLoaded(w.ads->interstitial));
}

TEST(AdLoadingTest, AdapterStatesOtherThanNotReadyAndReadyPrintNothing) {
    // A network whose start-up reports three adapters in three states.
    struct ThreeAdapters : plat::NullAdNetwork {
        void Initialise(std::function<void(const std::vector<plat::AdapterStatus>&)> done) override {
            done({{"Alpha", 0, "no connection"}, {"Beta", 1, "ok"}, {"Gamma", 2, "odd"}});
        }
    };
    LogCapture log;
    qm::GlobalConfig::isDebugMode = false;
    AdsWorld w(Fill(), true, false);
    w.services.SetAds(std::make_unique<ThreeAdapters>());
    w.net = nullptr;
    w.Start();
    EXPECT_TRUE(log.Has("Adapter: Alpha not ready. no connection"));
    EXPECT_TRUE(log.Has("Adapter: Beta is initialized."));
    EXPECT_FALSE(log.Has("Gamma"));
    EXPECT_FALSE(log.Has("[debug]"));  // the debug lines need the debug switch
}

// No big banner is made; one put in its slot is shown, hidden and reloaded by its own rules.
TEST(AdLoadingTest, BigBanner) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.ads->RequestBigBanner();
    w.Seconds(1);
    EXPECT_EQ(w.ads->bigBannerView, 0u);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), 1);  // the bottom banner's only
    w.ads->ShowAdBigBanner();                          // none: nothing happens
    w.ads->HideAdBigBanner();
    EXPECT_FALSE(w.net->BannerVisible());

    w.AdEvents();
    const plat::AdHandle big = w.net->CreateBanner("big", plat::BannerPosition::Top);
    w.ads->bigBannerView = big;
    w.net->Load(big, {});
    w.Seconds(1);
    w.ads->ShowAdBigBanner();
    EXPECT_TRUE(w.net->BannerVisible());
    w.ads->HideAdBigBanner();
    EXPECT_FALSE(w.net->BannerVisible());
    EXPECT_TRUE(w.AdEvents().empty());  // its loading is not the bottom banner's

    // Two failures 5 s apart: one reload, into the same banner, 15 s after the second.
    const long loads = w.net->LoadsStarted(AdKind::Banner);
    w.ads->HandleOnBigBannweAdFailedToLoad(big, "first");
    w.Seconds(5);
    w.ads->HandleOnBigBannweAdFailedToLoad(big, "second");
    w.ads->HandleOnBigBannweAdLoaded(big);
    w.Seconds(14.8);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), loads);
    w.Seconds(0.4);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), loads + 1);
    EXPECT_EQ(w.ads->bigBannerView, big);
    w.Seconds(30);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), loads + 1);

    // A failure whose reload finds the slot empty loads nothing.
    w.ads->HandleOnBigBannweAdFailedToLoad(big, "third");
    w.ads->bigBannerView = 0;
    w.Seconds(16);
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Banner), loads + 1);

    // Following it out of the app clears the focus flag, as the other banner does.
    w.Seconds(8);
    ASSERT_TRUE(w.ads->canShowAdsFocus());
    w.ads->HandleOnAdLeavingApplicationBig(big);
    EXPECT_FALSE(w.ads->canShowAdsFocus());
    EXPECT_FLOAT_EQ(w.ads->timeShowFocus(), 7.0f);
}

// ---- Interstitials ------------------------------------------------------------------------------------------

TEST(InterstitialTest, TwoCallsWithinTheDelayShowOneAdAndTheSecondCheckDoesNothing) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.AdEvents();
    const long loads = w.net->LoadsStarted(AdKind::Interstitial);
    w.ads->ShowInterstitial();
    w.Seconds(0.3);
    w.ads->ShowInterstitial();
    w.Seconds(0.25);
    EXPECT_FALSE(w.net->Showing());  // nothing before 0.6 s
    w.Seconds(0.1);
    ASSERT_TRUE(w.net->Showing());
    EXPECT_EQ(w.net->Showing()->kind, AdKind::Interstitial);
    EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
    w.Seconds(1);
    EXPECT_EQ(w.AdEvents(), Lines{"interstitial show"});
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Interstitial), loads);  // the second asked for nothing
    EXPECT_FALSE(w.ads->canShowAdsFocus());
}

TEST(InterstitialTest, ClosingStampsTheTimeRequestsAnotherAndHidesTheWaitingPopupThatFrame) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.ads->ForceShowInterstitial();
    w.Seconds(1.5);
    ASSERT_TRUE(w.Open(PopupName::PopupWaiting));  // its own 3-second timer still runs
    w.AdEvents();
    plat::AdHandle shown = w.ads->interstitial;
    w.clock->Advance(30);  // the wall clock jumps: the stamp must be the time of closing
    const std::int64_t closedAt = w.clock->Now().ToSeconds();
    ASSERT_TRUE(w.net->CloseShown());
    w.Frame();  // the network reports the closing
    w.Frame();  // the main loop handles it
    Lines events = w.AdEvents(true);
    std::vector<long> closed = FramesOf(events, "interstitial closed");
    std::vector<long> request = FramesOf(events, "interstitial request");
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0], closed[0]);
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
    EXPECT_NEAR(static_cast<double>(w.ads->lastTimeShow.load()), static_cast<double>(closedAt), 1);
    EXPECT_NE(w.ads->interstitial, shown);
}

TEST(InterstitialTest, SpacingOfTenSecondsAfterARewardDropsTheRequestWithoutAskingForAnother) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
    w.Frame();
    w.net->EarnShownReward();
    w.net->CloseShown();
    w.Seconds(0.2);
    ASSERT_EQ(w.targets->paid, Lines{"VIDEO_QUEST"});
    w.Seconds(1);  // the new interstitial... and rewarded video settle
    w.AdEvents();
    const long loads = w.net->LoadsStarted(AdKind::Interstitial);
    w.Seconds(7.8 - 0.6);  // 9 s after the payout (0.6 s of delay still to come)
    w.ads->ShowInterstitial();
    w.Seconds(1);
    EXPECT_FALSE(w.net->Showing());
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Interstitial), loads);
    w.Seconds(1.5);
    w.ads->ShowInterstitial();
    w.Seconds(1);
    EXPECT_TRUE(w.net->Showing());
    EXPECT_EQ(w.AdEvents(), Lines{"interstitial show"});
}

// The device's clock set a year back right after an interstitial: the spacing ends 10 s later
// all the same, counted in the time the app ran. Set a year forward, the clock says it has passed.
TEST(InterstitialTest, SpacingWhenTheDeviceClockJumps) {
    for (int years : {-1, 1}) {
        SCOPED_TRACE(years);
        AdsWorld w(Fill());
        w.Seconds(1);
        w.ads->ForceShowInterstitial();
        ASSERT_TRUE(w.net->Showing());
        w.net->CloseShown();
        w.Seconds(1);  // the next interstitial has loaded
        w.clock->Set(plat::LocalDateTime{2026 + years, 1, 1, 12, 0, 0});
        w.ads->ShowInterstitial();
        w.Seconds(1);
        EXPECT_EQ(w.net->Showing().has_value(), years > 0) << "two seconds after the last ad";
        if (years > 0) continue;
        w.Seconds(8.5);
        w.ads->ShowInterstitial();
        w.Seconds(1);
        EXPECT_TRUE(w.net->Showing()) << "eleven seconds after the last ad";
    }
}

TEST(InterstitialTest, AnInterstitialNotLoadedIsAskedForAgainAndNothingShows) {
    AdsWorld w(With(true, false, true));
    w.Seconds(1);
    w.AdEvents();
    const long loads = w.net->LoadsStarted(AdKind::Interstitial);
    w.ads->ShowInterstitial();
    w.Seconds(1);
    EXPECT_FALSE(w.net->Showing());
    EXPECT_EQ(w.AdEvents(), Lines{"interstitial request"});
    EXPECT_EQ(w.net->LoadsStarted(AdKind::Interstitial), loads + 1);
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
}

TEST(InterstitialTest, ReturningToTheApp) {
    struct Case {
        const char* what;
        double startAfter;   // seconds of frames before leaving
        double away;         // seconds away
        bool shareFirst;     // NotGoodToShowFocus just before leaving
        bool fillInter;
        const char* expect;  // "show", "request" or "nothing"
    };
    const Case cases[] = {
        {"back after 1.5 s", 8, 1.5, false, true, "nothing"},
        {"back after 3 s", 8, 3, false, true, "show"},
        {"back after 3 s, none loaded", 8, 3, false, false, "request"},
        {"after sharing", 8, 3, true, true, "nothing"},
        {"first return within 7 s of start", 1, 3, false, true, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w(With(true, c.fillInter, true));
        w.Seconds(c.startAfter);
        w.AdEvents();
        if (c.shareFirst) w.ads->NotGoodToShowFocus();
        Focus(w, false);
        w.Seconds(c.away);
        Focus(w, true);
        w.Seconds(0.2);
        Lines events = w.AdEvents();
        std::string got = Contains(events, "interstitial show") ? "show"
                          : Contains(events, "interstitial request") ? "request"
                                                                     : "nothing";
        EXPECT_EQ(got, c.expect);
    }
}

TEST(InterstitialTest, TheFocusFlagTurnsOnAfterSevenSecondsOfFramesAndOffWithEachAdOrLeaving) {
    AdsWorld w(Fill());
    w.Seconds(6.9);
    EXPECT_FALSE(w.ads->canShowAdsFocus());
    w.Seconds(0.2);
    EXPECT_TRUE(w.ads->canShowAdsFocus());
    w.ads->HandleOnIntersAdLeavingApplication(w.ads->interstitial);  // as the network's thread would
    EXPECT_FALSE(w.ads->canShowAdsFocus());
    EXPECT_FLOAT_EQ(w.ads->timeShowFocus(), 7);
    w.Seconds(7.1);
    EXPECT_TRUE(w.ads->canShowAdsFocus());
    w.Seconds(20);
    EXPECT_TRUE(w.ads->canShowAdsFocus());  // stays on until cleared
    // The test ad's "Learn more" leaves the app: the flag goes off by the network's event.
    w.ads->ForceShowInterstitial();
    w.Seconds(8);
    EXPECT_TRUE(w.ads->canShowAdsFocus());
    w.net->ClickShown();
    w.Frame();
    EXPECT_FALSE(w.ads->canShowAdsFocus());
}

// ---- Rewarded videos -------------------------------------------------------------------------------------------

TEST(RewardedTest, LoadedVideoShowsBehindTheWaitingPopupAndPaysTwoFramesAfterTheEarnedEvent) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.AdEvents();
    w.ads->ShowRewardVideo(RewardVideoType::ROTATE);
    EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
    ASSERT_TRUE(w.net->Showing());
    EXPECT_EQ(w.net->Showing()->kind, AdKind::Rewarded);
    EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::ROTATE);
    EXPECT_FALSE(w.ads->canShowAdsFocus());
    w.Seconds(2.9);
    EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
    w.Seconds(0.2);
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));  // its timer: 3 s
    EXPECT_TRUE(w.net->Showing());                  // the video plays on
    // The network earns the reward after 5 s on screen; the payout follows on the main loop.
    ASSERT_TRUE(w.Until([&] { return !w.targets->paid.empty(); }, 200));
    const long paidAt = w.FrameNo();
    std::vector<long> earned = FramesOf(w.AdEvents(true), "rewarded reward");
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(paidAt - earned[0], 2);
    EXPECT_EQ(w.targets->paid, Lines{"ROTATE"});
    EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::NONE);  // cleared once paid
    w.net->CloseShown();
    w.Seconds(0.1);
    EXPECT_EQ(w.AdEvents(), (Lines{"rewarded closed", "rewarded request"}));
    w.Seconds(1);
    EXPECT_TRUE(w.ads->IsRewardVideoLoaded());
    EXPECT_EQ(w.targets->paid, Lines{"ROTATE"});
}

TEST(RewardedTest, AVideoReadyThreeAndAHalfSecondsLaterIsFoundOnTheFourthCheck) {
    AdsWorld w(With(true, true, true, 3.5));
    w.Frame();  // the start-up requests go out; the video is ready 3.5 s later
    w.Show(PopupName::PopupPlayOn);
    w.AdEvents();
    LogCapture log;
    const long asked = w.FrameNo();
    w.ads->ShowRewardVideo(RewardVideoType::PLAY_ON);
    EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
    EXPECT_TRUE(w.ads->Polling());
    ASSERT_TRUE(w.Until([&] { return w.net->Showing().has_value(); }, 600));
    EXPECT_NEAR((w.FrameNo() - asked) / 60.0, 4.0, 0.05);
    EXPECT_EQ(log.Count("Reward still not found"), 3);
    EXPECT_EQ(log.Count("Reward found"), 1);
    EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::PLAY_ON);
    EXPECT_TRUE(w.panel->Counting());  // the continue's countdown ran on meanwhile, and holds now
    const float left = w.panel->wait;
    EXPECT_NEAR(left, 6.0f, 0.1f);
    w.Seconds(5.2);  // the reward comes at 5 s
    EXPECT_EQ(w.targets->paid, Lines{"PLAY_ON"});
    EXPECT_FALSE(w.Open(PopupName::PopupPlayOn));
    EXPECT_FALSE(w.panel->Counting());
}

TEST(RewardedTest, TenChecksWithoutAVideoFallBackToAnInterstitialWithTheRewardGranted) {
    AdsWorld w(With(true, true, false));
    w.Seconds(1);
    w.AdEvents();
    const long asked = w.FrameNo();
    w.ads->ShowRewardVideo(RewardVideoType::ROTATE);
    ASSERT_TRUE(w.Until([&] { return w.net->Showing().has_value(); }, 900));
    EXPECT_NEAR((w.FrameNo() - asked) / 60.0, 10.0, 0.05);
    EXPECT_EQ(w.net->Showing()->kind, AdKind::Interstitial);
    w.Seconds(0.1);
    EXPECT_EQ(w.targets->paid, Lines{"ROTATE"});  // paid whether or not it is watched
    EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
    w.Seconds(3);
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
    EXPECT_FALSE(w.Open(PopupName::PopupMessage));
    w.net->CloseShown();
    w.Seconds(1);
    EXPECT_EQ(w.targets->paid, Lines{"ROTATE"});
}

TEST(RewardedTest, NothingToShowEndsInTheMessagePopup) {
    struct Case {
        const char* what;
        bool dropInterstitialHandle;
        const char* line;
    };
    for (const Case& c : {Case{"interstitial not loaded", false, "No Inters found"},
                          Case{"no interstitial at all", true, "Inters not Init yet"}}) {
        SCOPED_TRACE(c.what);
        AdsWorld w(With(true, false, false));
        w.Seconds(1);
        LogCapture log;
        w.ads->ShowRewardVideo(RewardVideoType::GOLDEN_BLOCK);
        w.Seconds(9.9);
        EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
        if (c.dropInterstitialHandle) w.ads->interstitial = 0;  // after its reload at 10.5 s
        w.Seconds(0.3);
        EXPECT_TRUE(log.Has(c.line));
        EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
        EXPECT_TRUE(w.Open(PopupName::PopupMessage));
        EXPECT_FALSE(w.ads->Polling());
        EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::NONE);
        w.Seconds(20);
        EXPECT_TRUE(w.targets->paid.empty());
    }
}

TEST(RewardedTest, NoRewardedVideoAtAllShowsTheMessageAtOnce) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.ads->rewardBasedVideo = 0;
    w.ads->ShowRewardVideo(RewardVideoType::ROTATE);
    EXPECT_TRUE(w.Open(PopupName::PopupMessage));
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
    EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::NONE);  // left as it was
}

TEST(RewardedTest, ClosingTheWaitingPopupStopsTheSearch) {
    AdsWorld w(With(true, true, false));
    w.Seconds(1);
    w.ads->ShowRewardVideo(RewardVideoType::GOLDEN_BLOCK);
    w.Seconds(2.5);
    ASSERT_TRUE(w.ads->Polling());
    w.Hide(PopupName::PopupWaiting);  // the back key closes it, say
    w.Frame();
    EXPECT_FALSE(w.ads->Polling());
    EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::NONE);
    w.AdEvents();
    w.Seconds(15);
    EXPECT_FALSE(w.net->Showing());  // no fallback interstitial
    EXPECT_FALSE(w.Open(PopupName::PopupMessage));
    EXPECT_TRUE(w.targets->paid.empty());
}

TEST(RewardedTest, AVideoThatFailsToShowIsLoggedHidesTheWaitingPopupAndPaysNothing) {
    plat::AdSettings s = Fill();
    s.failShows = true;
    AdsWorld w(s);
    w.Seconds(1);
    LogCapture log;
    w.ads->ShowRewardVideo(RewardVideoType::ROTATE);
    EXPECT_TRUE(w.Open(PopupName::PopupWaiting));
    w.Seconds(0.1);
    EXPECT_TRUE(log.Has("Show Rewarded Video Failed:Ad expired"));
    EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
    w.Seconds(10);
    EXPECT_TRUE(w.targets->paid.empty());
}

// The earned and closed events may come in any order, and twice: one payout each time.
TEST(RewardedTest, EarnedAndClosedInAnyOrderPayExactlyOnce) {
    enum Ev { Earned, Closed };
    const std::vector<std::vector<Ev>> orders = {
        {Earned, Closed}, {Closed, Earned}, {Earned, Earned, Closed}, {Closed, Earned, Earned}, {Earned, Closed, Earned}};
    for (const auto& order : orders) {
        plat::AdSettings s = Fill();
        s.rewardSeconds = 1e6;  // the network earns nothing by itself here
        AdsWorld w(s);
        w.Seconds(1);
        w.ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
        const plat::AdHandle video = w.ads->rewardBasedVideo;
        w.Seconds(1);
        for (std::size_t i = 0; i < order.size(); ++i) {
            // As the network's thread would, a frame or two apart.
            if (order[i] == Earned) w.ads->HandleRewardBasedVideoRewarded(video, "Reward", 1);
            if (order[i] == Closed) w.ads->HandleRewardBasedVideoClosed(video);
            w.Seconds(i % 2 ? 1.0 / 60 : 2.0 / 60);
        }
        w.Seconds(1);
        EXPECT_EQ(w.targets->paid, Lines{"VIDEO_QUEST"});
        EXPECT_FALSE(w.Open(PopupName::PopupWaiting));
        EXPECT_NE(w.ads->rewardBasedVideo, video);  // a new one was asked for
        EXPECT_EQ(w.ads->RewardsPaid(), 1);
    }
}

TEST(RewardedTest, ALateRewardOfAnEarlierVideoPaysNothing) {
    plat::AdSettings s = Fill();
    s.rewardSeconds = 1e6;
    AdsWorld w(s);
    w.Seconds(1);
    w.ads->ShowRewardVideo(RewardVideoType::ROTATE);
    const plat::AdHandle first = w.ads->rewardBasedVideo;
    w.net->CloseShown();  // closed early: no reward
    w.Seconds(1);
    ASSERT_TRUE(w.ads->IsRewardVideoLoaded());
    ASSERT_NE(w.ads->rewardBasedVideo, first);
    w.ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
    w.ads->HandleRewardBasedVideoRewarded(first, "Reward", 1);  // the first video's, arriving late
    w.Seconds(0.2);
    EXPECT_TRUE(w.targets->paid.empty());
    EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::VIDEO_QUEST);  // still pending
    w.net->EarnShownReward();
    w.Seconds(0.2);
    EXPECT_EQ(w.targets->paid, Lines{"VIDEO_QUEST"});
}

// ---- Where a reward may still be paid ---------------------------------------------------------------------------

TEST(RewardPlacementTest, RotationOnlyIntoTheGameItWasAskedIn) {
    for (bool newGame : {false, true}) {
        SCOPED_TRACE(newGame ? "a new game started meanwhile" : "same game");
        AdsWorld w(Fill());
        w.Seconds(1);
        w.targets->game = 4;
        w.ads->ShowRewardVideo(RewardVideoType::ROTATE);
        w.Seconds(1);
        if (newGame) w.targets->game = 5;
        w.net->EarnShownReward();
        w.Seconds(0.2);
        EXPECT_EQ(w.targets->paid, newGame ? Lines{} : Lines{"ROTATE"});
        EXPECT_EQ(w.ads->RewardsDropped(), newGame ? 1 : 0);
        EXPECT_EQ(w.ads->currentRewardType, RewardVideoType::NONE);
    }
}

TEST(RewardPlacementTest, MagicBlockOnlyWhileTheOfferedShapeIsAnUnplacedShapeOfTheSameTray) {
    int a = 0, b = 0;  // two tray shapes, by identity
    struct Case {
        const char* what;
        long tray;
        const void* offered;
        bool aUnplaced;
        bool paid;
    };
    const Case cases[] = {
        {"unchanged", 7, &a, true, true},
        {"shape placed meanwhile", 7, &a, false, false},
        {"offer moved to another shape", 7, &b, true, false},
        {"offer withdrawn", 7, nullptr, true, false},
        {"a new tray was dealt", 8, &a, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w(Fill());
        w.Seconds(1);
        w.targets->tray = 7;
        w.targets->offered = &a;
        w.targets->unplaced = {&a, &b};
        w.ads->ShowRewardVideo(RewardVideoType::GOLDEN_BLOCK);
        w.Seconds(1);
        w.targets->tray = c.tray;
        w.targets->offered = c.offered;
        w.targets->unplaced = c.aUnplaced ? std::vector<const void*>{&a, &b} : std::vector<const void*>{&b};
        w.net->EarnShownReward();
        w.Seconds(0.2);
        EXPECT_EQ(w.targets->paid, c.paid ? Lines{"GOLDEN_BLOCK"} : Lines{});
    }
}

TEST(RewardPlacementTest, QuestRewardNeedsQuests) {
    AdsWorld w(Fill());
    w.Seconds(1);
    w.targets->hasQuests = false;
    w.ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
    w.Frame();
    w.net->EarnShownReward();
    w.Seconds(0.2);
    EXPECT_TRUE(w.targets->paid.empty());
    EXPECT_EQ(w.ads->RewardsDropped(), 1);
}

TEST(RewardPlacementTest, ContinueOnlyWhileItsOfferIsOpen) {
    // The video is still loading when the player asks at 9 s: the offer runs out at 10 s, the
    // video comes later and is watched, and its reward is dropped.
    AdsWorld w(With(true, true, true, 12));
    w.Frame();
    w.Show(PopupName::PopupPlayOn);
    ASSERT_TRUE(w.panel->Counting());
    w.Seconds(9);
    w.ads->ShowRewardVideo(RewardVideoType::PLAY_ON);
    EXPECT_TRUE(w.ads->Polling());
    w.Seconds(1.1);
    EXPECT_FALSE(w.Open(PopupName::PopupPlayOn));  // declined by the time-out
    ASSERT_TRUE(w.Until([&] { return w.net->Showing().has_value(); }, 600));
    w.net->EarnShownReward();
    w.Seconds(0.2);
    EXPECT_TRUE(w.targets->paid.empty());
    EXPECT_EQ(w.ads->RewardsDropped(), 1);

    // A second showing of the panel is a new offer: a reward bought in the first pays nothing.
    AdsWorld v(Fill());
    v.Seconds(1);
    v.Show(PopupName::PopupPlayOn);
    v.Frame();
    v.ads->ShowRewardVideo(RewardVideoType::PLAY_ON);
    v.Frame();
    v.Hide(PopupName::PopupPlayOn);  // "No thanks"
    v.Frame();
    v.Show(PopupName::PopupPlayOn);
    v.Frame();
    v.net->EarnShownReward();
    v.Seconds(0.2);
    EXPECT_TRUE(v.targets->paid.empty());
    EXPECT_TRUE(v.Open(PopupName::PopupPlayOn));
}

}  // namespace
