#pragma once
// A stand-in ad network for the desktop, the headless game and tests: test ads that fill, fail and
// take their time as configured, reporting on a thread of their own. Time is the caller's: the
// network reads no clock and never sleeps; it moves only by AdvanceTime.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/AdNetwork.h"

namespace plat {

/// A simulated network. Loads end `latency` network seconds after they start, filled or failed
/// by the settings; a rewarded ad on screen earns its reward after `rewardSeconds`, or at once by
/// EarnShownReward; full-screen ads stay on screen until CloseShown. Every event is delivered on
/// the network's own thread, in order of due time, then of scheduling.
///
/// Lockstep (the default): events are delivered only inside AdvanceTime, which returns once
/// everything due by the new time has been delivered, so the frame an event reaches the game in
/// depends on virtual time alone. Without lockstep the thread delivers as soon as an event is
/// due, concurrently with the caller (WaitIdle then waits for it to catch up).
class SimulatedAdNetwork : public AdNetwork {
public:
    /// Starts the network's thread; `lockstep` as above. Bad settings (negative latency or reward
    /// time) read as 0.
    explicit SimulatedAdNetwork(AdSettings settings = {}, bool lockstep = true);
    /// Stops the thread; events still pending are dropped, no callback runs after it returns.
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    /// Schedules `done` (one adapter, "SimulatedAdapter", ready) at the current time. A second
    /// call replaces a callback not yet made.
    void Initialise(std::function<void(const std::vector<AdapterStatus>&)> done) override;
    AdHandle CreateBanner(const std::string& unitId, BannerPosition position) override;
    AdHandle CreateInterstitial(const std::string& unitId) override;
    AdHandle CreateRewarded(const std::string& unitId) override;
    void SetListener(AdHandle ad, AdListener listener) override;
    /// The outcome is fixed now (fill flag of the kind, the `fail` alternation counted per kind)
    /// and delivered `latency` seconds later; the ad is not loaded meanwhile.
    void Load(AdHandle ad, const AdRequest& request) override;
    void Show(AdHandle ad) override;
    void Hide(AdHandle ad) override;
    void Destroy(AdHandle ad) override;
    bool IsLoaded(AdHandle ad) const override;

    /// Moves network time on by `seconds` (negative counts as 0); in lockstep, returns once every
    /// event due by then has been delivered.
    void AdvanceTime(double seconds) override;

    std::optional<ShownAd> Showing() const override;
    bool BannerVisible() const override;
    /// Schedules onClosed now; a reward not yet earned is forfeited.
    bool CloseShown() override;
    /// Schedules onEarnedReward now (delivered even if the ad is closed right after).
    bool EarnShownReward() override;
    /// Schedules onLeavingApplication now; the ad stays on screen.
    bool ClickShown() override;
    std::optional<AdSettings> Settings() const override;
    /// Always true; negative times read as 0.
    bool Configure(const AdSettings& settings) override;

    /// Network seconds so far.
    double Now() const;
    /// Blocks (without sleeping or reading a clock) until every event due by now has been
    /// delivered and no callback is running. Must not be called from a callback.
    void WaitIdle();
    /// Loads started so far of a kind.
    long LoadsStarted(AdKind kind) const;
    /// Callbacks made so far (the initialisation callback included).
    long EventsDelivered() const;
    /// Ads created and not destroyed.
    int LiveAds() const;

private:
    enum class Ev { Init, Loaded, FailedToLoad, Opening, Closed, FailedToShow, Earned, Leaving };
    struct Delivery {
        double due = 0;
        std::uint64_t seq = 0;
        AdHandle ad = 0;
        Ev ev = Ev::Init;
        std::string message;
        std::uint64_t token = 0;  // the load or the showing it belongs to
        bool whileShown = false;  // dropped unless its showing is still on screen, reward unearned
        bool operator<(const Delivery& o) const { return due < o.due || (due == o.due && seq < o.seq); }
    };
    struct Ad {
        AdKind kind = AdKind::Banner;
        std::string unit;
        std::shared_ptr<const AdListener> listener;
        bool loaded = false;
        std::uint64_t loadToken = 0;  // the load in progress, 0 for none
        bool bannerShown = false;
    };
    struct Shown {
        AdHandle ad = 0;
        AdKind kind = AdKind::Interstitial;
        double since = 0;
        double rewardDue = 0;
        bool earned = false;
        std::uint64_t token = 0;
    };

    AdHandle Create(AdKind kind, const std::string& unitId);
    void Schedule(double due, AdHandle ad, Ev ev, std::string message = {}, std::uint64_t token = 0,
                  bool whileShown = false);
    bool HasDueLocked() const;
    void Run();
    void Deliver();
    void Barrier();

    mutable std::mutex m_Mutex;   // every field below
    std::mutex m_CallbackMutex;   // held while a callback runs (see Barrier)
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    AdSettings m_Settings;
    bool m_Lockstep;
    std::map<AdHandle, Ad> m_Ads;
    std::set<Delivery> m_Queue;
    std::optional<Shown> m_Shown;
    std::function<void(const std::vector<AdapterStatus>&)> m_InitDone;
    double m_Now = 0;
    bool m_Gate = false;
    bool m_Busy = false;
    bool m_Stop = false;
    AdHandle m_NextHandle = 1;
    std::uint64_t m_NextSeq = 1;
    std::uint64_t m_NextToken = 1;
    long m_Loads[3] = {0, 0, 0};
    long m_Delivered = 0;
    std::thread m_Thread;  // last: starts after everything above exists
};

}  // namespace plat
