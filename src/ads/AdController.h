#pragma once
// The game's advertising controller: keeps a banner, an interstitial and a rewarded video loaded,
// shows them by the game's rules and pays out rewarded videos on the main loop.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdPopups.h"
#include "ads/RewardTargets.h"
#include "ads/RewardVideoType.h"
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Sequence.h"

namespace eng {
class Dispatcher;
}
namespace plat {
class AdNetwork;
}

namespace qm {

/// The ad network's name for one ad (a banner, an interstitial, a rewarded video); 0 is none.
using AdHandle = std::uint32_t;

/// One instance in the play scene, reached through Instance(): the registered one; if none has
/// registered, a bare one on a new object of the current scene (it belongs to that scene and dies
/// with it). Registered() never makes one.
///
/// Threads: the network reports on its own thread. There a handler only writes the focus word
/// and `lastTimeShow` (atomics), writes log lines and hands work to the main-thread dispatcher;
/// every handle is created, loaded, shown, hidden and destroyed on the main loop, and every
/// other field is the main loop's alone. Nothing takes a lock here.
///
/// Rewards: a rewarded video is bought for one situation — the rotation for the game it was
/// asked in, the magic block for the very tray shape that offered it, the continue for the offer
/// on screen — and is paid only into that situation, once; a payout that no longer applies is
/// dropped with a log line.
class AdController : public eng::Component, public eng::SceneSingleton<AdController, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "AdController";
    AdController();
    ~AdController() override;

    // ---- The rules' constants (seconds, and counts) ----------------------------------------------
    static constexpr float kInterstitialDelay = 0.6f;    ///< from ShowInterstitial to its check
    static constexpr double kInterstitialSpacing = 10;   ///< least time between two ads shown
    static constexpr float kFocusCountdown = 7;          ///< frames' time before returning may show one
    static constexpr double kMinAbsence = 2;             ///< least time away for the return rule
    static constexpr float kWaitingTimer = 3;            ///< the waiting popup's timer
    static constexpr int kRewardChecks = 10;             ///< rewarded-video polls, one a second
    static constexpr float kBannerRetry = 15;            ///< reload wait after a banner failure
    static constexpr float kAdRetry = 10;                ///< reload wait after an interstitial or rewarded failure
    /// `lastTimeShow` before anything was shown: the earliest time there is.
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min();

    // ---- State ------------------------------------------------------------------------------------
    /// The bottom banner; made by CoRequestBanner.
    AdHandle bannerView = 0;
    /// A second banner slot that nothing fills.
    AdHandle bigBannerView = 0;
    /// The current interstitial; each request replaces it.
    AdHandle interstitial = 0;
    /// The current rewarded video; each request replaces it.
    AdHandle rewardBasedVideo = 0;
    /// What the rewarded video being shown pays out; NONE again once paid.
    RewardVideoType currentRewardType = RewardVideoType::NONE;
    /// When an ad was last shown or a reward last paid (wall-clock seconds, LocalDateTime's
    /// ToSeconds); kNever at first. Written by the network's thread too. The same moments are
    /// kept in the time the app has run, so that the 10-second spacing also passes after 10 s of
    /// running when the device's clock was set back.
    std::atomic<std::int64_t> lastTimeShow{kNever};
    /// When the app last lost focus (wall-clock seconds).
    std::int64_t timeLostFocus = 0;
    /// The app has lost focus at least once.
    bool lostFocus = false;

    /// The focus rule's flag: returning to the app may show an interstitial.
    bool canShowAdsFocus() const { return m_Focus.load().canShow != 0; }
    /// The focus rule's countdown (seconds of frames) until the flag turns on again.
    float timeShowFocus() const { return m_Focus.load().countdown; }

    // ---- Lifecycle ----------------------------------------------------------------------------------
    /// Registers the instance.
    void OnSceneStart() override;
    /// Starts the network and asks for a banner, an interstitial and a rewarded video.
    void OnStart() override;
    /// Tells the network the frame's time, then runs the focus countdown.
    void OnFrame() override;
    /// Lets the reward targets notice a new game or tray.
    void OnLateFrame() override;
    /// The return-to-app rule.
    void OnFocus(bool focused) override;

    // ---- Loading (any thread) -------------------------------------------------------------------------
    /// Hands CoRequestBanner to the main loop and returns at once. Any thread.
    void RequestBanner();
    /// Hands CoRequestInterstitial to the main loop and returns at once. Any thread.
    void RequestInterstitial();
    /// Hands CoRequestRewardVideo to the main loop and returns at once. Any thread.
    void RequestRewardVideo();
    /// Nothing: no big banner is ever made (bigBannerView stays 0 unless a caller sets it).
    void RequestBigBanner() {}

    // ---- The network's events (called on the network's thread; each only hands work on) -----------------
    void HandleOnBannweAdFailedToLoad(AdHandle sender, const std::string& message);
    void HandleOnBannweAdLoaded(AdHandle sender);
    void HandleOnAdLeavingApplication(AdHandle sender);
    void HandleOnAdFailedToLoad(AdHandle sender, const std::string& message);
    void HandleOnAdLoaded(AdHandle sender);
    void HandleOnAdOpening(AdHandle sender);
    void HandleOnAdClosed(AdHandle sender);
    void HandleOnIntersAdLeavingApplication(AdHandle sender);
    void HandleRewardBasedVideoLoaded(AdHandle sender);
    void HandleRewardBasedVideoFailedToLoad(AdHandle sender, const std::string& message);
    void HandleRewardBasedVideoOpened(AdHandle sender);
    void HandleRewardBasedVideoFailedToShow(AdHandle sender, const std::string& message);
    void HandleRewardBasedVideoRewarded(AdHandle sender, const std::string& rewardType, double amount);
    void HandleRewardBasedVideoClosed(AdHandle sender);
    // The big banner's events (nothing subscribes them, as no big banner is made). Any thread,
    // like the others: each only hands work on.
    /// Restarts ReloadBigBanner on the main loop (one pending reload, counted from this failure).
    void HandleOnBigBannweAdFailedToLoad(AdHandle sender, const std::string& message);
    /// Nothing.
    void HandleOnBigBannweAdLoaded(AdHandle sender);
    /// Clears the focus flag and sets its countdown to 7 s, like the other leaving events.
    void HandleOnAdLeavingApplicationBig(AdHandle sender);

    // ---- Showing (main loop) ------------------------------------------------------------------------------
    /// Shows a rewarded video paying `type`: at once when one is loaded (behind PopupWaiting), else
    /// polls for one (CoTryShowReward); PopupMessage when there is no rewarded video at all.
    void ShowRewardVideo(RewardVideoType type);
    /// True when the rewarded video is set and loaded.
    bool IsRewardVideoLoaded() const;
    /// Checks 0.6 s later whether an interstitial may be shown (ShowInterstitialDelay); each call
    /// schedules its own check.
    void ShowInterstitial();
    /// The interstitial rule: nothing within 10 s of the last ad; without an interstitial nothing;
    /// not loaded, a new one is requested; else it is shown behind PopupWaiting.
    void ShowInterstitialDelay();
    /// ShowInterstitialDelay without the 10-second test.
    void ForceShowInterstitial();
    /// Keeps the next return to the app from showing an interstitial (the game sent the player
    /// out: share, leaderboard, store page).
    void NotGoodToShowFocus();
    /// Shows or hides the banner when there is one; nothing otherwise.
    void ShowAdBanner();
    void HideAdBanner();
    /// Shows or hides the big banner when there is one; nothing otherwise.
    void ShowAdBigBanner();
    void HideAdBigBanner();
    /// Queues the payout CoReward on the main-thread dispatcher (the interstitial fallback's
    /// reward; the earned event of a video queues its own, tied to that video). Any thread.
    void OnRewardVideoCompleted();

    // ---- Timed sequences -----------------------------------------------------------------------------------------
    eng::Sequence CoRequestBanner();
    eng::Sequence CoRequestInterstitial();
    eng::Sequence CoRequestRewardVideo();
    eng::Sequence CoRetryLoadBanner();
    eng::Sequence CoRetryLoadIntertitial();
    eng::Sequence CoRetryLoadRewardVideo();
    eng::Sequence ReloadBanner();
    eng::Sequence ReloadIntertitial();
    eng::Sequence ReloadRewardVideo();
    /// Waits to the end of the frame, then restarts ReloadBigBanner by name.
    eng::Sequence CoRetryLoadBigBanner();
    /// Waits 15 s, then loads an empty request into bigBannerView when it is set (not made anew).
    eng::Sequence ReloadBigBanner();
    eng::Sequence CoHideLoading();
    eng::Sequence CoTryShowReward();
    /// The payout: claims the pending reward, stamps lastTimeShow, waits two frames, pays it
    /// where it still applies. `video` is the rewarded video that earned it (0: the fallback).
    eng::Sequence CoReward(AdHandle video);
    eng::Sequence coHideWaiting();
    /// The fallback after ten checks without a rewarded video: an interstitial with the reward
    /// granted, else PopupMessage.
    void ShowIntesInsteadReward();

    // ---- For tests and tools -----------------------------------------------------------------------------------
    /// Replaces what rewards are paid into (null: the game's own). Tests put stand-ins here.
    void SetRewardTargets(std::unique_ptr<RewardTargets> targets);
    /// The popups it opens and closes (null: none; the scene builder hands in the screen's).
    void SetPopups(std::shared_ptr<AdPopups> popups);
    /// Called after each payout with what was paid.
    std::function<void(RewardVideoType)> onRewardPaid;
    /// Called when a payout is dropped, with what it was for and why.
    std::function<void(RewardVideoType, const std::string& why)> onRewardDropped;
    /// Payouts made and dropped so far.
    int RewardsPaid() const { return m_Paid; }
    int RewardsDropped() const { return m_Dropped; }
    /// True while the rewarded-video polling runs.
    bool Polling() const { return IsSequenceRunning("CoTryShowReward"); }
    /// The wall-clock seconds the controller's rules read (the services' wall clock).
    std::int64_t Now() const;

private:
    /// The situation a rewarded video was bought for.
    struct Offer {
        RewardVideoType type = RewardVideoType::NONE;
        long game = -1;                // ROTATE: the game it was asked in
        const void* shape = nullptr;   // GOLDEN_BLOCK: the offered tray shape (identity only)
        long tray = -1;                // GOLDEN_BLOCK: the tray that shape belonged to
        long continueOffer = 0;        // PLAY_ON: the continue offer's showing
        AdHandle video = 0;            // the rewarded video shown for it (0: none yet)
    };
    /// The focus flag and its countdown share one atomic word, so a clearing by the network's
    /// thread is never lost to the main loop's countdown.
    struct FocusWord {
        float countdown;
        std::int32_t canShow;
    };

    /// lastTimeShow and its run-time twin stamped now (main loop).
    void StampShown();
    void ClearFocus();
    void SetRewardType(RewardVideoType type);
    void Pay(const Offer& offer);
    void Drop(const Offer& offer, const std::string& why);
    void ShowInterstitialNow();
    void QueueReward(AdHandle video);
    void ShowWaiting();
    void HideWaiting();
    void ShowMessage();
    bool WaitingClosed() const;
    bool OnScreen(AdHandle ad) const;
    void Retire(AdHandle ad);
    void Subscribe(AdHandle ad, int kind);
    void Post(std::function<void()> work);
    void PushAdEvent(const char* ad, const char* action);
    plat::AdNetwork& Net() const;

    std::atomic<FocusWord> m_Focus{FocusWord{kFocusCountdown, 0}};
    /// A mirror of the wall clock taken each frame, for the network's thread to stamp lastTimeShow
    /// with (the clock itself belongs to the main loop).
    std::atomic<std::int64_t> m_WallNow{0};
    /// The same for the time the app has run (unscaled frame seconds), and that time at the last
    /// ad shown or reward paid (minus infinity at first): what the spacing rule measures.
    std::atomic<double> m_RunNow{0};
    std::atomic<double> m_LastShowRun{-std::numeric_limits<double>::infinity()};
    /// Lives as long as the controller: work queued for the main loop checks it first.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    plat::AdNetwork* m_Net = nullptr;         // the scene's network, taken when the scene starts
    eng::Dispatcher* m_Dispatcher = nullptr;  // the main loop's queue, likewise
    std::unique_ptr<RewardTargets> m_Targets;
    std::shared_ptr<AdPopups> m_Popups = std::make_shared<NoAdPopups>();
    Offer m_Offer;
    std::vector<AdHandle> m_Retired;          // replaced handles whose last events may still come
    std::vector<std::string> m_OwnWaitTimers; // the interstitials' own waiting-popup timers
    long m_Serial = 0;
    int m_Paid = 0;
    int m_Dropped = 0;
};

}  // namespace qm
