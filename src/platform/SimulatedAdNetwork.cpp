/*
 * Turns ad calls into queued events that come due on a clock moved by the caller. Calls such as
 * Load and Show change the ad's state under m_Mutex and hand the outcome to Schedule; Run sleeps
 * until an event may go out, and Deliver takes one, checks that it is still current and calls the
 * listener. In lockstep the thread delivers only while AdvanceTime or WaitIdle holds m_Gate open.
 * Where both locks are needed, m_CallbackMutex is taken before m_Mutex; the reverse order could
 * deadlock.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>

// Where there are no threads (a WebAssembly build without them), events are delivered on the
// caller's thread inside AdvanceTime and WaitIdle, in the same order and at the same moments as
// in lockstep.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define QM_AD_NETWORK_THREAD 0
#else
#define QM_AD_NETWORK_THREAD 1
#endif

namespace plat {

namespace {
// The negated comparison also catches NaN, which fails every ordering test; a NaN due time would
// break the ordering of the queue.
AdSettings Sanitised(AdSettings s) {
    if (!(s.latency >= 0)) s.latency = 0;
    if (!(s.rewardSeconds >= 0)) s.rewardSeconds = 0;
    return s;
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdSettings settings, bool lockstep)
    : m_Settings(Sanitised(settings)), m_Lockstep(lockstep) {
#if QM_AD_NETWORK_THREAD
    m_Thread = std::thread([this] { Run(); });
#endif
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        // Setting the flag under the lock keeps Run from missing it between its check and its
        // wait. The join then lets a callback already running finish.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

// ---- the caller's side ----

void SimulatedAdNetwork::Initialise(std::function<void(const std::vector<AdapterStatus>&)> done) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_InitDone = std::move(done);
    // Handle 0 belongs to no ad, since Create counts up from 1. With two calls before delivery,
    // the first Init event takes the newer callback and the second finds none and is dropped.
    Schedule(m_Now, 0, Ev::Init);
}

AdHandle SimulatedAdNetwork::Create(AdKind kind, const std::string& unitId) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Handles are not reused, so an event still queued for a destroyed ad cannot reach a newer
    // one.
    AdHandle h = m_NextHandle++;
    Ad& ad = m_Ads[h];
    ad.kind = kind;
    ad.unit = unitId;
    return h;
}

AdHandle SimulatedAdNetwork::CreateBanner(const std::string& unitId, BannerPosition) {
    return Create(AdKind::Banner, unitId);
}

AdHandle SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
    return Create(AdKind::Interstitial, unitId);
}

AdHandle SimulatedAdNetwork::CreateRewarded(const std::string& unitId) { return Create(AdKind::Rewarded, unitId); }

void SimulatedAdNetwork::SetListener(AdHandle ad, AdListener listener) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Ads.find(ad);
        if (it == m_Ads.end()) return;
        it->second.listener = std::make_shared<const AdListener>(std::move(listener));
    }
    // Called after m_Mutex is released, to keep the lock order. On return the old listener is no
    // longer running, so whatever it captured may be freed. Barrier takes a non-recursive mutex,
    // so this must not be called from a callback; the same goes for Destroy.
    Barrier();
}

void SimulatedAdNetwork::Load(AdHandle ad, const AdRequest&) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Ads.find(ad);
    if (it == m_Ads.end()) return;
    Ad& a = it->second;
    // The kind indexes m_Loads, which has three slots, so its values must stay within 0 to 2.
    const int k = static_cast<int>(a.kind);
    const long n = ++m_Loads[k];
    const bool fills = m_Settings.Fills(a.kind);
    // With fail set, odd loads of a kind fail: the 1st and 3rd do, the 2nd and 4th do not. Loads
    // that get no fill advance the count too.
    const bool fails = m_Settings.fail && (n % 2 == 1);
    a.loaded = false;
    // A fresh token makes Deliver drop the result of an earlier load of this ad that is still
    // queued.
    a.loadToken = m_NextToken++;
    if (!fills) {
        Schedule(m_Now + m_Settings.latency, ad, Ev::FailedToLoad, "No fill", a.loadToken);
    } else if (fails) {
        Schedule(m_Now + m_Settings.latency, ad, Ev::FailedToLoad, "Network error", a.loadToken);
    } else {
        Schedule(m_Now + m_Settings.latency, ad, Ev::Loaded, {}, a.loadToken);
    }
}

void SimulatedAdNetwork::Show(AdHandle ad) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Ads.find(ad);
    if (it == m_Ads.end()) return;
    Ad& a = it->second;
    if (a.kind == AdKind::Banner) {
        a.bannerShown = true;
        return;
    }
    // Tested before the loaded flag is touched, so an ad refused because another is on screen
    // stays loaded and can be shown later.
    if (m_Shown) {
        Schedule(m_Now, ad, Ev::FailedToShow, "Another ad is on screen");
        return;
    }
    if (!a.loaded) {
        Schedule(m_Now, ad, Ev::FailedToShow, "Ad not ready");
        return;
    }
    a.loaded = false;  // an ad is shown once
    // The loaded flag is already cleared, so an ad that fails here needs a new Load before it can
    // be shown.
    if (m_Settings.failShows) {
        Schedule(m_Now, ad, Ev::FailedToShow, "Ad expired");
        return;
    }
    Shown s;
    s.ad = ad;
    s.kind = a.kind;
    s.since = m_Now;
    s.rewardDue = m_Now + m_Settings.rewardSeconds;
    s.token = m_NextToken++;
    m_Shown = s;
    Schedule(m_Now, ad, Ev::Opening);
    // Queued at once but checked on delivery: shown at 10 with rewardSeconds 5, it comes due at 15
    // and is dropped if the showing has ended or the reward was earned by then.
    if (a.kind == AdKind::Rewarded) Schedule(s.rewardDue, ad, Ev::Earned, {}, s.token, true);
}

void SimulatedAdNetwork::Hide(AdHandle ad) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Ads.find(ad);
    if (it != m_Ads.end() && it->second.kind == AdKind::Banner) it->second.bannerShown = false;
}

void SimulatedAdNetwork::Destroy(AdHandle ad) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Ads.erase(ad) == 0) return;
        // Removing the ad on screen ends its showing without a Closed event; events still queued
        // for it are dropped when Deliver fails to find the handle.
        if (m_Shown && m_Shown->ad == ad) m_Shown.reset();
    }
    Barrier();
}

bool SimulatedAdNetwork::IsLoaded(AdHandle ad) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Ads.find(ad);
    return it != m_Ads.end() && it->second.loaded;
}

void SimulatedAdNetwork::AdvanceTime(double seconds) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (seconds > 0) m_Now += seconds;
#if !QM_AD_NETWORK_THREAD
    // WaitIdle locks the same mutex, so it has to be released first.
    lock.unlock();
    WaitIdle();
    return;
#endif
    if (!m_Lockstep) {
        lock.unlock();
        m_Wake.notify_all();
        return;
    }
    // Most frames nothing comes due: the thread is left asleep.
    if (!m_Busy && !HasDueLocked()) return;
    m_Gate = true;
    m_Wake.notify_all();
    // Waiting releases the mutex so the thread can work. The condition is tested again after each
    // batch, so an event that a callback schedules for the current time is also delivered before
    // this returns.
    m_Idle.wait(lock, [this] { return !m_Busy && !HasDueLocked(); });
    m_Gate = false;
}

std::optional<ShownAd> SimulatedAdNetwork::Showing() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Shown) return std::nullopt;
    ShownAd s;
    s.kind = m_Shown->kind;
    s.handle = m_Shown->ad;
    s.secondsShown = m_Now - m_Shown->since;
    s.rewardEarned = m_Shown->earned;
    // With the reward due at 15 and the time at 12 this gives 3; the clamp covers a due reward
    // whose event has not been processed yet.
    s.rewardIn = (s.kind == AdKind::Rewarded && !m_Shown->earned) ? std::max(0.0, m_Shown->rewardDue - m_Now) : 0.0;
    return s;
}

bool SimulatedAdNetwork::BannerVisible() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A banner needs both flags, so one shown before its load completes appears once loaded, and a
    // reload hides it until the new result arrives.
    for (const auto& [h, ad] : m_Ads)
        if (ad.kind == AdKind::Banner && ad.bannerShown && ad.loaded) return true;
    return false;
}

bool SimulatedAdNetwork::CloseShown() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Shown) return false;
    Schedule(m_Now, m_Shown->ad, Ev::Closed);
    // Clearing the showing also invalidates a timed reward still in the queue.
    m_Shown.reset();
    return true;
}

bool SimulatedAdNetwork::EarnShownReward() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Shown || m_Shown->kind != AdKind::Rewarded || m_Shown->earned) return false;
    // Marking it earned now makes Deliver discard the timed reward, so a showing pays once. The
    // event queued here is not tied to the screen and survives a close.
    m_Shown->earned = true;
    Schedule(m_Now, m_Shown->ad, Ev::Earned, {}, m_Shown->token);
    return true;
}

bool SimulatedAdNetwork::ClickShown() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Shown) return false;
    Schedule(m_Now, m_Shown->ad, Ev::Leaving);
    return true;
}

std::optional<AdSettings> SimulatedAdNetwork::Settings() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Settings;
}

bool SimulatedAdNetwork::Configure(const AdSettings& settings) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Applies to later calls only: queued events keep their due times, and a showing keeps its
    // reward time.
    m_Settings = Sanitised(settings);
    return true;
}

double SimulatedAdNetwork::Now() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Now;
}

void SimulatedAdNetwork::WaitIdle() {
#if !QM_AD_NETWORK_THREAD
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Each Deliver removes one due event, so the loop ends once callbacks stop adding
            // events that are already due.
            if (!HasDueLocked()) return;
        }
        Deliver();
    }
#endif
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Lockstep) m_Gate = true;
    m_Wake.notify_all();
    m_Idle.wait(lock, [this] { return !m_Busy && !HasDueLocked(); });
    if (m_Lockstep) m_Gate = false;
}

long SimulatedAdNetwork::LoadsStarted(AdKind kind) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Loads[static_cast<int>(kind)];
}

long SimulatedAdNetwork::EventsDelivered() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Delivered;
}

int SimulatedAdNetwork::LiveAds() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Ads.size());
}

// ---- the network's side ----

void SimulatedAdNetwork::Schedule(double due, AdHandle ad, Ev ev, std::string message, std::uint64_t token,
                                  bool whileShown) {
    // The caller must hold m_Mutex. The rising seq keeps events with equal due times in call
    // order, and keeps the set from treating two of them as duplicates.
    Delivery d;
    d.due = due;
    d.seq = m_NextSeq++;
    d.ad = ad;
    d.ev = ev;
    d.message = std::move(message);
    d.token = token;
    d.whileShown = whileShown;
    m_Queue.insert(std::move(d));
    // In lockstep no wake is needed here, because AdvanceTime and WaitIdle notify after opening
    // the gate.
    if (!m_Lockstep) m_Wake.notify_all();
}

// Due within a nanosecond counts as due: frame times summed in floating point land a hair short.
bool SimulatedAdNetwork::HasDueLocked() const { return !m_Queue.empty() && m_Queue.begin()->due <= m_Now + 1e-9; }

void SimulatedAdNetwork::Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        // Idle is announced only from inside this loop, with the lock held, so a waiter sees
        // m_Busy false only when no delivery is in progress.
        while (!m_Stop && !((m_Gate || !m_Lockstep) && HasDueLocked())) {
            m_Busy = false;
            m_Idle.notify_all();
            m_Wake.wait(lock);
        }
        if (m_Stop) break;
        m_Busy = true;
        // Deliver locks m_Mutex itself, and callbacks may call back into the network, so it must
        // not be held here.
        lock.unlock();
        Deliver();
        lock.lock();
    }
    m_Busy = false;
    m_Idle.notify_all();
}

// One event: taken from the queue, checked against the ad's state and applied under the state
// lock, then passed to the listener under the callback lock only (so the listener may call the
// network's other functions). Taking the callback lock first is what lets Barrier() promise that
// a removed listener is not running.
void SimulatedAdNetwork::Deliver() {
    std::lock_guard<std::mutex> callbackLock(m_CallbackMutex);
    Delivery d;
    std::shared_ptr<const AdListener> listener;
    std::function<void(const std::vector<AdapterStatus>&)> init;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Checked again because the lock was released since the caller's check.
        if (!HasDueLocked()) return;
        d = *m_Queue.begin();
        m_Queue.erase(m_Queue.begin());
        if (d.ev == Ev::Init) {
            init = std::move(m_InitDone);
            m_InitDone = nullptr;
            if (!init) return;
        } else {
            auto it = m_Ads.find(d.ad);
            if (it == m_Ads.end()) return;  // destroyed meanwhile
            Ad& ad = it->second;
            if (d.ev == Ev::Loaded || d.ev == Ev::FailedToLoad) {
                if (ad.loadToken != d.token) return;  // replaced by a later load
                ad.loadToken = 0;
                ad.loaded = d.ev == Ev::Loaded;
            } else if (d.whileShown) {
                // The reward the showing earns by itself: only while it is still on screen and
                // has not earned it yet.
                if (!m_Shown || m_Shown->token != d.token || m_Shown->earned) return;
                m_Shown->earned = true;
            }
            // The shared pointer keeps the listener alive through the call even if it is replaced
            // or its ad destroyed meanwhile. The state changes above happen even for an ad without
            // a listener, so IsLoaded stays correct.
            listener = ad.listener;
            if (!listener) return;
        }
        ++m_Delivered;
    }
    if (init) {
        init({AdapterStatus{"SimulatedAdapter", 1, "Ready"}});
        return;
    }
    const AdListener& l = *listener;
    switch (d.ev) {
        case Ev::Init: break;
        case Ev::Loaded:
            if (l.onLoaded) l.onLoaded();
            break;
        case Ev::FailedToLoad:
            if (l.onFailedToLoad) l.onFailedToLoad(d.message);
            break;
        case Ev::Opening:
            if (l.onOpening) l.onOpening();
            break;
        case Ev::Closed:
            if (l.onClosed) l.onClosed();
            break;
        case Ev::FailedToShow:
            if (l.onFailedToShow) l.onFailedToShow(d.message);
            break;
        case Ev::Earned:
            if (l.onEarnedReward) l.onEarnedReward("Reward", 1);
            break;
        case Ev::Leaving:
            if (l.onLeavingApplication) l.onLeavingApplication();
            break;
    }
}

// Deliver holds this mutex from before it looks up the listener until the callback returns, so
// acquiring it once waits out a callback in flight; later deliveries see the new state.
void SimulatedAdNetwork::Barrier() { std::lock_guard<std::mutex> wait(m_CallbackMutex); }

}  // namespace plat
