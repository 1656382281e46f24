/*
 * Loads banner, interstitial and rewarded ads, shows them, and pays the reward an ad was watched
 * for. Network events may arrive on the network's own thread, so the handlers touch atomics
 * directly and pass the rest through Post to the dispatcher, which starts named sequences for
 * loading, retrying and paying. A rewarded request goes from ShowRewardVideo, which records an
 * Offer, through the earned event to CoReward, which claims the offer, and Pay, which checks it
 * against the game as it is by then. OnSceneStart must run before OnStart: it fixes the network,
 * the dispatcher and the first clock copies.
 */
#include "ads/AdController.h"

#include <algorithm>
#include <utility>

#include "engine/Dispatcher.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/GlobalConfig.h"
#include "platform/AdNetwork.h"
#include "support/DebugLog.h"

namespace qm {

namespace {

// Subscribe takes these as a plain int and treats a value other than kBanner or kInterstitial as a
// rewarded video.
enum AdKindIndex { kBanner = 0, kInterstitial = 1, kRewarded = 2 };

// The debug log: silent unless the configuration's debug switch is on. Any thread.
void Debug(const std::string& line) { DebugLog::Log(line); }

const char* RewardText(RewardVideoType t) {
    switch (t) {
        case RewardVideoType::NONE: return "NONE";
        case RewardVideoType::ROTATE: return "ROTATE";
        case RewardVideoType::GOLDEN_BLOCK: return "GOLDEN_BLOCK";
        case RewardVideoType::VIDEO_QUEST: return "VIDEO_QUEST";
        case RewardVideoType::PLAY_ON: return "PLAY_ON";
    }
    // Reached for a value outside the listed enumerators, so the log lines that build a string
    // from this never get a null pointer.
    return "?";
}

}  // namespace

AdController::AdController() : m_Targets(std::make_unique<NoRewardTargets>()) {}

// The listeners capture a raw `this`, so the handles must be destroyed while the members still
// exist. m_Net is null if OnSceneStart never ran, and then there is nothing to release.
AdController::~AdController() {
    // Every handle whose listener points here is released; once Destroy returns, the network's
    // thread is not in a handler of ours and will not enter one.
    if (m_Net) {
        for (AdHandle h : {bannerView, bigBannerView, interstitial, rewardBasedVideo})
            if (h) m_Net->Destroy(h);
        // Retired ads keep their listeners, so they need the same release as the current ones.
        for (AdHandle h : m_Retired) m_Net->Destroy(h);
    }
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

void AdController::OnSceneStart() {
    Register();
    m_Net = &scene().services().ads();
    m_Dispatcher = &scene().runtime().dispatcher;
    // First values for the clock copies, so that a handler running before the first OnFrame reads
    // a real time.
    m_WallNow = Now();
    m_RunNow = scene().clock().UnscaledTime();
}

// The three requests do not wait for the initialisation callback. That callback captures nothing
// of the controller, so it does not depend on the controller's lifetime.
void AdController::OnStart() {
    Debug("Ads: initialisation called");
    Net().Initialise([](const std::vector<plat::AdapterStatus>& adapters) {
        for (const plat::AdapterStatus& a : adapters) {
            if (a.state == 0) {
                eng::Log::Info("Adapter: " + a.name + " not ready. " + a.description);
            } else if (a.state == 1) {
                eng::Log::Info("Adapter: " + a.name + " is initialized.");
            }
        }
        Debug("Ads: network initialised");
    });
    RequestBanner();
    RequestInterstitial();
    RequestRewardVideo();
}

// Drives the parts that depend on time: the clock copies for the handlers, the network's own time,
// the focus countdown, and the end of a video search whose popup was closed.
void AdController::OnFrame() {
    // HandleOnAdClosed reads these copies instead of the scene's clocks, since it may run on the
    // network's thread. They are at most about a frame old.
    m_WallNow = Now();
    m_RunNow = scene().clock().UnscaledTime();
    // The network delivers what has come due by now (on its own thread).
    Net().AdvanceTime(scene().clock().UnscaledDeltaTime());

    // The focus countdown: after 7 s of frames returning to the app may show an interstitial.
    const float dt = scene().clock().DeltaTime();
    // Countdown and flag share one atomic word because ClearFocus may store from another thread.
    // If it does so between the load and the exchange, the exchange fails, w is reloaded and the
    // step is worked out again, so the clear is not overwritten. Example: {0.01, 0} with dt 0.016
    // falls below zero and becomes {kFocusCountdown, 1}; the flag then stays 1 until ClearFocus.
    FocusWord w = m_Focus.load();
    for (;;) {
        FocusWord next = w;
        next.countdown -= dt;
        if (next.countdown <= 0) {
            next.canShow = 1;
            next.countdown = kFocusCountdown;
        }
        if (m_Focus.compare_exchange_weak(w, next)) break;
    }

    // The player closed the waiting popup: the search for a video ends with it.
    if (Polling() && WaitingClosed()) {
        StopSequence("CoTryShowReward");
        eng::Log::Info(std::string("Rewarded video search stopped: the waiting popup was closed; ") +
                       RewardText(currentRewardType) + " not paid");
        // Comes after the log line, which still reads currentRewardType. It also replaces m_Offer,
        // so the abandoned request leaves nothing to be paid.
        SetRewardType(RewardVideoType::NONE);
    }
}

void AdController::OnLateFrame() { m_Targets->Observe(); }

void AdController::SetRewardTargets(std::unique_ptr<RewardTargets> targets) {
    m_Targets = targets ? std::move(targets) : std::make_unique<NoRewardTargets>();
}

void AdController::SetPopups(std::shared_ptr<AdPopups> popups) {
    m_Popups = popups ? std::move(popups) : std::make_shared<NoAdPopups>();
}

void AdController::OnFocus(bool focused) {
    if (!focused) {
        lostFocus = true;
        timeLostFocus = Now();
        return;
    }
    // The absence must be strictly longer than kMinAbsence. ForceShowInterstitial is called
    // directly, so the spacing test in ShowInterstitialDelay does not apply to a return to the
    // app.
    if (lostFocus && canShowAdsFocus() && Now() - timeLostFocus > kMinAbsence) ForceShowInterstitial();
}

// Wall time in seconds. It can jump when the device clock is changed, which is why
// ShowInterstitialDelay also looks at the app's running time.
std::int64_t AdController::Now() const { return scene().services().wallClock().Now().ToSeconds(); }

// Before OnSceneStart has stored the network, this falls back to the scene's services.
plat::AdNetwork& AdController::Net() const { return m_Net ? *m_Net : scene().services().ads(); }

// ---- Loading -------------------------------------------------------------------------------------------------

void AdController::Post(std::function<void()> work) {
    // The work captures a raw `this`, and the queue may outlive the controller. The weak token
    // expires with m_Alive, so work still queued at that point is dropped instead of running on a
    // dead object.
    eng::Dispatcher* d = m_Dispatcher ? m_Dispatcher : &scene().runtime().dispatcher;
    std::weak_ptr<int> alive = m_Alive;
    d->Enqueue([alive, work = std::move(work)] {
        if (alive.lock()) work();
    });
}

void AdController::RequestBanner() {
    // Posted, not started directly, so that a request can also be made from a network handler, as
    // HandleOnAdClosed does for interstitials.
    Post([this] { StartSequence("CoRequestBanner", CoRequestBanner()); });
}

void AdController::RequestInterstitial() {
    Post([this] { StartSequence("CoRequestInterstitial", CoRequestInterstitial()); });
}

void AdController::RequestRewardVideo() {
    Post([this] { StartSequence("CoRequestRewardVideo", CoRequestRewardVideo()); });
}

// The callbacks carry the handle they were made for. Late events of a replaced ad can thus be told
// from those of the current one by comparing it with the member.
void AdController::Subscribe(AdHandle ad, int kind) {
    plat::AdListener l;
    if (kind == kBanner) {
        l.onFailedToLoad = [this, ad](const std::string& m) { HandleOnBannweAdFailedToLoad(ad, m); };
        l.onLeavingApplication = [this, ad] { HandleOnAdLeavingApplication(ad); };
        l.onLoaded = [this, ad] { HandleOnBannweAdLoaded(ad); };
    } else if (kind == kInterstitial) {
        l.onFailedToLoad = [this, ad](const std::string& m) { HandleOnAdFailedToLoad(ad, m); };
        l.onClosed = [this, ad] { HandleOnAdClosed(ad); };
        l.onLoaded = [this, ad] { HandleOnAdLoaded(ad); };
        l.onOpening = [this, ad] { HandleOnAdOpening(ad); };
        l.onLeavingApplication = [this, ad] { HandleOnIntersAdLeavingApplication(ad); };
    } else {
        l.onLoaded = [this, ad] { HandleRewardBasedVideoLoaded(ad); };
        l.onFailedToLoad = [this, ad](const std::string& m) { HandleRewardBasedVideoFailedToLoad(ad, m); };
        l.onOpening = [this, ad] { HandleRewardBasedVideoOpened(ad); };
        l.onFailedToShow = [this, ad](const std::string& m) { HandleRewardBasedVideoFailedToShow(ad, m); };
        l.onEarnedReward = [this, ad](const std::string& type, double amount) {
            HandleRewardBasedVideoRewarded(ad, type, amount);
        };
        l.onClosed = [this, ad] { HandleRewardBasedVideoClosed(ad); };
    }
    // Callers do this between creating the ad and loading it; a listener set after Load could miss
    // the result.
    Net().SetListener(ad, std::move(l));
}

// A banner is replaced outright: the old one is hidden and destroyed at once, without the grace
// period that Retire gives to full-screen ads.
eng::Sequence AdController::CoRequestBanner() {
    co_await eng::EndOfFrame();
    plat::AdNetwork& net = Net();
    if (bannerView) {
        net.Hide(bannerView);
        net.Destroy(bannerView);
        bannerView = 0;
    }
    bannerView = net.CreateBanner(GlobalConfig::BANNER_ADS_ID, plat::BannerPosition::Bottom);
    Subscribe(bannerView, kBanner);
    net.Load(bannerView, plat::AdRequest{});
    PushAdEvent("banner", "request");
}

eng::Sequence AdController::CoRequestInterstitial() {
    co_await eng::EndOfFrame();
    plat::AdNetwork& net = Net();
    if (interstitial) {
        // One that is on screen stays there until it closes; it is released later.
        if (OnScreen(interstitial)) {
            Retire(interstitial);
        } else {
            net.Destroy(interstitial);
        }
        interstitial = 0;
    }
    interstitial = net.CreateInterstitial(GlobalConfig::INTERSTITIAL_ADS_ID);
    Subscribe(interstitial, kInterstitial);
    net.Load(interstitial, plat::AdRequest{});
    Debug("Request Inters");
    PushAdEvent("interstitial", "request");
}

// The retired video's listener still works. If that video was the one shown for the pending offer,
// m_Offer.video still holds its handle, and a reward arriving after the replacement is paid.
eng::Sequence AdController::CoRequestRewardVideo() {
    co_await eng::EndOfFrame();
    plat::AdNetwork& net = Net();
    // The old one is kept a while: its reward or its closing may still be on the way.
    if (rewardBasedVideo) Retire(rewardBasedVideo);
    rewardBasedVideo = net.CreateRewarded(GlobalConfig::REWARD_ADS_ID);
    Subscribe(rewardBasedVideo, kRewarded);
    net.Load(rewardBasedVideo, plat::AdRequest{});
    PushAdEvent("rewarded", "request");
}

// Interstitials and rewarded videos share this list, so both kinds count towards the two that are
// kept.
void AdController::Retire(AdHandle ad) {
    m_Retired.push_back(ad);
    // Two replacements later nothing more is expected of a handle; one still on screen waits.
    while (m_Retired.size() > 2) {
        // Takes the oldest handle that is not on screen, but never the last entry, which was just
        // added. Example: with [A, B, C] and A on screen, B is destroyed and [A, C] remains.
        auto it = std::find_if(m_Retired.begin(), m_Retired.end(), [this](AdHandle h) { return !OnScreen(h); });
        if (it == m_Retired.end() || it == m_Retired.end() - 1) break;
        Net().Destroy(*it);
        m_Retired.erase(it);
    }
}

bool AdController::OnScreen(AdHandle ad) const {
    // Handle 0 means there is no ad, so it never counts as shown.
    if (!ad) return false;
    auto shown = Net().Showing();
    return shown && shown->handle == ad;
}

eng::Sequence AdController::CoRetryLoadBanner() {
    co_await eng::EndOfFrame();
    // The wait runs under a name separate from this step, so the retry sequence itself ends at
    // once.
    StartSequence("ReloadBanner", ReloadBanner());
}

eng::Sequence AdController::CoRetryLoadIntertitial() {
    co_await eng::EndOfFrame();
    StartSequence("ReloadIntertitial", ReloadIntertitial());
}

eng::Sequence AdController::CoRetryLoadRewardVideo() {
    co_await eng::EndOfFrame();
    StartSequence("ReloadRewardVideo", ReloadRewardVideo());
}

eng::Sequence AdController::ReloadBanner() {
    co_await eng::WaitSeconds(kBannerRetry);
    // Tested after the wait, since the view may have changed meanwhile. The same view is loaded
    // again, so its listener stays in place and no new banner is created.
    if (bannerView) {
        Net().Load(bannerView, plat::AdRequest{});
        PushAdEvent("banner", "request");
    }
    co_await eng::NextFrame();
}

eng::Sequence AdController::ReloadIntertitial() {
    co_await eng::WaitSeconds(kAdRetry);
    // Looks again after the wait: another path may have loaded an ad by now. One on screen needs
    // no request here, because its closing asks for the next.
    if (!(interstitial && Net().IsLoaded(interstitial)) && !OnScreen(interstitial)) RequestInterstitial();
    co_await eng::NextFrame();
}

eng::Sequence AdController::ReloadRewardVideo() {
    co_await eng::WaitSeconds(kAdRetry);
    // The same test as for interstitials: a video on screen is followed by a new request when it
    // closes.
    if (!IsRewardVideoLoaded() && !OnScreen(rewardBasedVideo)) RequestRewardVideo();
    co_await eng::NextFrame();
}

eng::Sequence AdController::CoRetryLoadBigBanner() {
    co_await eng::EndOfFrame();
    StartSequence("ReloadBigBanner", ReloadBigBanner());
}

eng::Sequence AdController::ReloadBigBanner() {
    co_await eng::WaitSeconds(kBannerRetry);
    if (bigBannerView) Net().Load(bigBannerView, plat::AdRequest{});
    co_await eng::NextFrame();
}

eng::Sequence AdController::CoHideLoading() {
    co_await eng::EndOfFrame();
    HideWaiting();
}

// ---- The network's events -----------------------------------------------------------------------------------------

void AdController::StampShown() {
    // Stamps both clocks that ShowInterstitialDelay compares. It reads the scene's clock directly,
    // so HandleOnAdClosed, which may be on the network's thread, uses the copies instead.
    lastTimeShow = Now();
    m_LastShowRun = scene().clock().UnscaledTime();
}

// Restarts the countdown and withdraws the permission in a single store, which makes it usable
// from any thread. It is called when an ad is shown or leads out of the app, so that coming back
// from the ad does not at once bring up another.
void AdController::ClearFocus() { m_Focus.store(FocusWord{kFocusCountdown, 0}); }

void AdController::HandleOnBannweAdFailedToLoad(AdHandle, const std::string&) {
    Post([this] {
        PushAdEvent("banner", "failed");
        StartSequence("CoRetryLoadBanner", CoRetryLoadBanner());
    });
}

void AdController::HandleOnBannweAdLoaded(AdHandle ad) {
    // The comparison is made inside the posted work because bannerView is changed by sequences
    // started from the dispatcher. A loaded event of a replaced banner is not reported.
    Post([this, ad] {
        if (ad == bannerView) PushAdEvent("banner", "loaded");
    });
}

void AdController::HandleOnAdLeavingApplication(AdHandle) { ClearFocus(); }

void AdController::HandleOnAdFailedToLoad(AdHandle, const std::string& message) {
    Debug("Inters load failed : " + message);
    Post([this] {
        PushAdEvent("interstitial", "failed");
        StartSequence("CoRetryLoadIntertitial", CoRetryLoadIntertitial());
    });
}

void AdController::HandleOnAdLoaded(AdHandle ad) {
    Post([this, ad] {
        if (ad == interstitial) PushAdEvent("interstitial", "loaded");
    });
}

void AdController::HandleOnAdOpening(AdHandle) {}

void AdController::HandleOnAdClosed(AdHandle) {
    // Moves the spacing to start at the closing instead of the showing. An ad shown at second 100
    // and closed at 130 holds the next spaced one back until 140.
    lastTimeShow = m_WallNow.load();
    m_LastShowRun = m_RunNow.load();
    Post([this] { PushAdEvent("interstitial", "closed"); });
    RequestInterstitial();
    Post([this] { StartSequence("CoHideLoading", CoHideLoading()); });
}

void AdController::HandleOnIntersAdLeavingApplication(AdHandle) { ClearFocus(); }

void AdController::HandleRewardBasedVideoLoaded(AdHandle ad) {
    Post([this, ad] {
        if (ad == rewardBasedVideo) PushAdEvent("rewarded", "loaded");
    });
}

void AdController::HandleRewardBasedVideoFailedToLoad(AdHandle, const std::string&) {
    Post([this] {
        PushAdEvent("rewarded", "failed");
        StartSequence("CoRetryLoadRewardVideo", CoRetryLoadRewardVideo());
    });
}

void AdController::HandleRewardBasedVideoOpened(AdHandle) {}

void AdController::HandleRewardBasedVideoFailedToShow(AdHandle, const std::string& message) {
    eng::Log::Info("Show Rewarded Video Failed:" + message);
    Post([this] { StartSequence("CoHideLoading", CoHideLoading()); });
}

// The network's reward type and amount are ignored; what gets paid follows from m_Offer. The
// sender's handle is passed on so that CoReward can match it to the video shown.
void AdController::HandleRewardBasedVideoRewarded(AdHandle sender, const std::string&, double) {
    Post([this] { PushAdEvent("rewarded", "reward"); });
    QueueReward(sender);
}

void AdController::HandleRewardBasedVideoClosed(AdHandle) {
    Post([this] { PushAdEvent("rewarded", "closed"); });
    // The next video is requested at once. The pending offer is left as it is, because the earned
    // event may come after the closing.
    RequestRewardVideo();
    Post([this] { StartSequence("CoHideLoading", CoHideLoading()); });
}

void AdController::HandleOnBigBannweAdFailedToLoad(AdHandle, const std::string&) {
    Post([this] { StartSequence("CoRetryLoadBigBanner", CoRetryLoadBigBanner()); });
}

void AdController::HandleOnBigBannweAdLoaded(AdHandle) {}

void AdController::HandleOnAdLeavingApplicationBig(AdHandle) { ClearFocus(); }

// ---- Rewarded videos ---------------------------------------------------------------------------------------------

bool AdController::IsRewardVideoLoaded() const { return rewardBasedVideo && Net().IsLoaded(rewardBasedVideo); }

// Without a video handle the player gets the message at once. A loaded video is shown straight
// away; otherwise CoTryShowReward keeps looking for a while with the popup up.
void AdController::ShowRewardVideo(RewardVideoType type) {
    if (!rewardBasedVideo) {
        ShowMessage();
        return;
    }
    if (Net().IsLoaded(rewardBasedVideo)) {
        ClearFocus();
        SetRewardType(type);
        ShowWaiting();
        StartSequence("coHideWaiting", coHideWaiting());
        // Must follow SetRewardType, which replaces the whole offer and would wipe the handle.
        // CoReward needs it to accept this video's reward.
        m_Offer.video = rewardBasedVideo;
        Net().Show(rewardBasedVideo);
        PushAdEvent("rewarded", "show");
        return;
    }
    SetRewardType(type);
    StartSequence("CoTryShowReward", CoTryShowReward());
}

// Records what the reward was asked for at this moment: the game, the tray and shape, or the
// continue offer. Pay compares these with the state at payment, so a reward asked for in game 3 is
// not paid into game 4.
void AdController::SetRewardType(RewardVideoType type) {
    currentRewardType = type;
    m_Offer = Offer{};
    m_Offer.type = type;
    switch (type) {
        case RewardVideoType::ROTATE:
            m_Offer.game = m_Targets->Game();
            break;
        case RewardVideoType::GOLDEN_BLOCK:
            m_Offer.tray = m_Targets->Tray();
            m_Offer.shape = m_Targets->OfferedShape();
            break;
        case RewardVideoType::PLAY_ON:
            m_Offer.continueOffer = m_Targets->ContinueOffer();
            break;
        default:
            break;
    }
}

eng::Sequence AdController::CoTryShowReward() {
    Debug("Try to fetch Reward");
    ShowWaiting();
    // The popup stays up while the search runs: no timer may hide it meanwhile.
    StopSequence("coHideWaiting");
    for (const std::string& name : m_OwnWaitTimers) StopSequence(name);
    m_OwnWaitTimers.clear();
    int attempts = 0;
    for (;;) {
        co_await eng::WaitSeconds(1.0f);
        if (IsRewardVideoLoaded()) {
            Debug("Reward found");
            ClearFocus();
            // The hide timer was stopped when the search began, so it is started anew here to take
            // the popup down.
            StartSequence("coHideWaiting", coHideWaiting());
            m_Offer.video = rewardBasedVideo;
            Net().Show(rewardBasedVideo);
            PushAdEvent("rewarded", "show");
            co_return;
        }
        Debug("Reward still not found");
        // Checks come one second apart, the first after one second. The search gives up right
        // after check number kRewardChecks, without a further wait.
        if (++attempts >= kRewardChecks) break;
    }
    co_await eng::EndOfFrame();
    ShowIntesInsteadReward();
}

// The fallback when no video was found: a loaded interstitial is shown and the reward is paid for
// it, whether or not the player watches it to the end. With none loaded, the popup goes, the
// message appears and the offer is cleared.
void AdController::ShowIntesInsteadReward() {
    Debug("No Reward found. Try to show Inters instead");
    if (interstitial && Net().IsLoaded(interstitial)) {
        Debug("Inters found");
        StartSequence("coHideWaiting", coHideWaiting());
        ClearFocus();
        OnRewardVideoCompleted();
        Net().Show(interstitial);
        PushAdEvent("interstitial", "show");
        return;
    }
    Debug(interstitial ? "No Inters found" : "Inters not Init yet");
    HideWaiting();
    ShowMessage();
    SetRewardType(RewardVideoType::NONE);
}

// Handle 0 stands for no video and passes the sender test in CoReward, which is how the
// interstitial fallback gets paid.
void AdController::OnRewardVideoCompleted() { QueueReward(0); }

void AdController::QueueReward(AdHandle video) {
    // A fresh number gives each reward its own sequence. Under a shared name, a second reward
    // could stop the first after it had claimed its offer but before it was paid.
    Post([this, video] { StartSequence("CoReward#" + std::to_string(++m_Serial), CoReward(video)); });
}

// Matches the reward to the pending offer, claims that offer, and pays two frames later. Working
// on a local copy lets a new offer be recorded during those frames without mixing the two.
// Example: if video 12 was shown, an event from 9 is ignored, while 12 or 0 goes through.
eng::Sequence AdController::CoReward(AdHandle video) {
    // A reward earned by a video other than the one shown for the pending offer (a late event
    // of an earlier video) belongs to no offer.
    if (video != 0 && video != m_Offer.video) {
        eng::Log::Info("Reward of an earlier video ignored");
        co_return;
    }
    // The reward is claimed now: a second earned event, or one for nothing, pays nothing.
    Offer offer = std::exchange(m_Offer, Offer{});
    currentRewardType = RewardVideoType::NONE;
    // Rewards count towards the interstitial spacing too.
    StampShown();
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    Pay(offer);
}

// The offer has already been claimed by now and is not put back, so a dropped reward is not tried
// again. Returning void lets Pay write `return Drop(...)`.
void AdController::Drop(const Offer& offer, const std::string& why) {
    ++m_Dropped;
    eng::Log::Info(std::string("Reward ") + RewardText(offer.type) + " dropped: " + why);
    if (onRewardDropped) onRewardDropped(offer.type, why);
}

// Tests the offer against the present state immediately before paying, because the game may have
// moved on since the request. A negative game or tray means there is none.
void AdController::Pay(const Offer& offer) {
    RewardTargets& t = *m_Targets;
    switch (offer.type) {
        case RewardVideoType::NONE:
            Debug("Reward earned with nothing to pay");
            return;
        case RewardVideoType::ROTATE:
            if (t.Game() < 0) return Drop(offer, "no game");
            if (t.Game() != offer.game) return Drop(offer, "the game it was asked in is over");
            t.PayRotation();
            break;
        case RewardVideoType::GOLDEN_BLOCK:
            if (t.Tray() < 0) return Drop(offer, "no game");
            if (t.Tray() != offer.tray) return Drop(offer, "a new tray was dealt");
            // The null test comes first: no shape at the request and none now would compare equal
            // and be paid.
            if (!offer.shape || t.OfferedShape() != offer.shape) return Drop(offer, "the shape is no longer offered");
            if (!t.Unplaced(offer.shape)) return Drop(offer, "the shape is no longer an unplaced shape of the tray");
            t.PayMagicBlock();
            break;
        case RewardVideoType::VIDEO_QUEST:
            // A quest has no recorded target to compare; PayQuest itself reports whether there was
            // something to pay.
            if (!t.PayQuest()) return Drop(offer, "no quests");
            break;
        case RewardVideoType::PLAY_ON:
            // 0 means no continue offer. Without the first test, 0 at the request and 0 now would
            // match.
            if (offer.continueOffer == 0 || t.ContinueOffer() != offer.continueOffer)
                return Drop(offer, "the continue offer has closed");
            t.PayContinue();
            break;
    }
    // The drops and the NONE case return earlier, so this counts rewards that were paid out.
    ++m_Paid;
    Debug(std::string("Reward paid: ") + RewardText(offer.type));
    if (onRewardPaid) onRewardPaid(offer.type);
}

// ---- Interstitials --------------------------------------------------------------------------------------------------

void AdController::ShowInterstitial() {
    // Numbered so that calls close together keep separate timers. The spacing is tested when a
    // timer fires, not here, so once one of them has shown an ad the next is normally refused.
    Invoke("ShowInterstitialDelay#" + std::to_string(++m_Serial), [this] { ShowInterstitialDelay(); },
           kInterstitialDelay);
}

void AdController::ShowInterstitialDelay() {
    // Spaced when the wall clock says 10 s have passed, or the app has run 10 s since: a clock set
    // back does not hold interstitials off until it reaches the old time again.
    const std::int64_t last = lastTimeShow.load();
    // Either clock is enough. Example: last shown at 1000, then the clock is set back to 400: the
    // difference is -600 and fails, but 12 s of running time since then still lets the ad through.
    // kNever passes at once.
    const bool byClock = last == kNever || Now() - last >= kInterstitialSpacing;
    const bool byRun = scene().clock().UnscaledTime() - m_LastShowRun.load() >= kInterstitialSpacing;
    if (!byClock && !byRun) return;
    ForceShowInterstitial();
}

void AdController::ForceShowInterstitial() {
    if (!interstitial || OnScreen(interstitial)) return;
    if (!Net().IsLoaded(interstitial)) {
        // The ad is requested for a later occasion; this call shows nothing and does not wait for
        // the load.
        RequestInterstitial();
        return;
    }
    ShowInterstitialNow();
}

void AdController::ShowInterstitialNow() {
    // Cleared before showing, since the ad itself can take the focus from the app.
    ClearFocus();
    Net().Show(interstitial);
    PushAdEvent("interstitial", "show");
    StampShown();
    ShowWaiting();
    // A timer of its own: a later restart of "coHideWaiting" does not stop it.
    std::string name = "coHideWaiting#" + std::to_string(++m_Serial);
    // Drops the names of finished timers so the list does not grow. Those left are what
    // CoTryShowReward stops to keep its popup up.
    m_OwnWaitTimers.erase(std::remove_if(m_OwnWaitTimers.begin(), m_OwnWaitTimers.end(),
                                         [this](const std::string& n) { return !IsSequenceRunning(n); }),
                          m_OwnWaitTimers.end());
    m_OwnWaitTimers.push_back(name);
    StartSequence(name, coHideWaiting());
}

eng::Sequence AdController::coHideWaiting() {
    co_await eng::WaitSeconds(kWaitingTimer);
    HideWaiting();
    // Also renews the interstitial when it is neither loaded nor on screen, without relying on a
    // closed event to do so.
    if (interstitial && !Net().IsLoaded(interstitial) && !OnScreen(interstitial)) RequestInterstitial();
    Debug("Hide Loading popup");
}

void AdController::NotGoodToShowFocus() { ClearFocus(); }

// ---- Banners -------------------------------------------------------------------------------------------------------

void AdController::ShowAdBanner() {
    // Does nothing while there is no banner, and the call is not remembered: CoRequestBanner does
    // not repeat it for the view it creates.
    if (bannerView) Net().Show(bannerView);
}

void AdController::HideAdBanner() {
    if (bannerView) Net().Hide(bannerView);
}

void AdController::ShowAdBigBanner() {
    if (bigBannerView) Net().Show(bigBannerView);
}

void AdController::HideAdBigBanner() {
    if (bigBannerView) Net().Hide(bigBannerView);
}

// ---- Popups and events ---------------------------------------------------------------------------------------------

void AdController::ShowWaiting() { m_Popups->ShowWaiting(); }

void AdController::HideWaiting() { m_Popups->HideWaiting(); }

void AdController::ShowMessage() { m_Popups->ShowMessage(); }

bool AdController::WaitingClosed() const { return m_Popups->WaitingClosed(); }

void AdController::PushAdEvent(const char* ad, const char* action) {
    // Touches the scene, so the network handlers reach it through Post and not directly.
    scene().PushEvent("ad", {{"ad", ad}, {"action", action}});
}

}  // namespace qm
