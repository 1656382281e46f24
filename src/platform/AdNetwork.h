#pragma once
// The advertising seam: banner, interstitial and rewarded ads, loaded and shown through handles,
// reporting back through events that arrive on the network's own thread, as a mobile ad SDK does.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

/// The three kinds of ad.
enum class AdKind { Banner = 0, Interstitial = 1, Rewarded = 2 };
/// "banner", "interstitial" or "rewarded".
const char* AdKindText(AdKind kind);

/// A network's name for one ad object; 0 is "no ad".
using AdHandle = std::uint32_t;

/// Where a banner sits.
enum class BannerPosition { Top, Bottom };

/// One mediation adapter as reported when the network has started: state 0 "not ready",
/// 1 "ready" (other values may appear and mean neither).
struct AdapterStatus {
    std::string name;
    int state = 0;
    std::string description;
};

/// The parameters of one load. The game asks for nothing special: no keywords, no extras.
struct AdRequest {};

/// What an ad reports. Every callback is optional and is called on the network's thread, never
/// on the caller's: it must be quick, must only hand work over (atomics, a queue, a log line)
/// and must not call Destroy or SetListener of the network.
struct AdListener {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;  ///< a full-screen ad has come on screen
    std::function<void()> onClosed;   ///< a full-screen ad has left the screen
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void(const std::string& rewardType, double amount)> onEarnedReward;
    std::function<void()> onLeavingApplication;  ///< the player followed the ad out of the app
};

/// How a simulated network behaves (a real one has no such settings).
struct AdSettings {
    bool fillBanner = true;        ///< whether banner loads fill
    bool fillInterstitial = true;  ///< whether interstitial loads fill
    bool fillRewarded = true;      ///< whether rewarded loads fill
    double latency = 0.5;          ///< seconds of network time from a load to its outcome (>= 0)
    bool fail = false;             ///< when true the 1st, 3rd, 5th... load of each kind fails
    bool failShows = false;        ///< when true every show fails ("ad expired")
    double rewardSeconds = 5;      ///< a rewarded ad earns its reward after this long on screen

    /// A named profile: "fill" (every load fills after 0.5 s), "none" (nothing fills), "flaky"
    /// (every other load of a kind fails, the first included), "slow" (fills after 8 s);
    /// nullopt for any other name.
    static std::optional<AdSettings> Profile(const std::string& name);
    /// The fill flag of a kind.
    bool Fills(AdKind kind) const;
    /// Sets the fill flag of a kind.
    void SetFill(AdKind kind, bool fill);
};

/// The full-screen ad on screen now, as a simulated network shows it.
struct ShownAd {
    AdKind kind = AdKind::Interstitial;
    AdHandle handle = 0;
    double secondsShown = 0;    ///< network seconds since it came on screen
    double rewardIn = 0;        ///< rewarded: seconds until the reward is earned (0 once earned)
    bool rewardEarned = false;  ///< rewarded: the reward has been earned
};

/// An advertising network. Handles are created, loaded, shown and destroyed by the caller's
/// (main) thread; their outcomes arrive later as AdListener events on the network's thread.
/// Unknown or destroyed handles are ignored by every call.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Starts the network; `done` is called once, on the network's thread, with the adapters'
    /// states (in the network's order). A null callback is allowed.
    virtual void Initialise(std::function<void(const std::vector<AdapterStatus>&)> done) = 0;
    /// Creates a banner of the standard size for ad unit `unitId` at `position`; 0 on failure.
    virtual AdHandle CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    /// Creates an interstitial for ad unit `unitId`; 0 on failure.
    virtual AdHandle CreateInterstitial(const std::string& unitId) = 0;
    /// Creates a rewarded ad for ad unit `unitId`; 0 on failure.
    virtual AdHandle CreateRewarded(const std::string& unitId) = 0;
    /// Replaces the listener of an ad. Once it returns, the old listener is not running and will
    /// not be called again (safe to destroy what it points at).
    virtual void SetListener(AdHandle ad, AdListener listener) = 0;
    /// Starts a load; the outcome arrives as onLoaded or onFailedToLoad. A load of an ad that is
    /// loading replaces that load.
    virtual void Load(AdHandle ad, const AdRequest& request) = 0;
    /// Shows a banner, or puts a loaded interstitial or rewarded ad on screen (onOpening, later
    /// onClosed); a full-screen ad that is not loaded reports onFailedToShow.
    virtual void Show(AdHandle ad) = 0;
    /// Takes a banner off the screen (full-screen ads ignore it).
    virtual void Hide(AdHandle ad) = 0;
    /// Releases an ad: it leaves the screen and reports nothing more. Once it returns its
    /// listener is not running and will not be called again.
    virtual void Destroy(AdHandle ad) = 0;
    /// True while a full-screen ad is loaded and not yet shown, or a banner has loaded.
    virtual bool IsLoaded(AdHandle ad) const = 0;

    /// Tells the network that the caller's loop moved on by `seconds` (each frame). A real
    /// network has its own clock and ignores it; a simulated one keeps its time by it.
    virtual void AdvanceTime(double /*seconds*/) {}

    // The simulated network's own test screen and knobs; a real network has none of them.
    /// The full-screen ad on screen, or nullopt.
    virtual std::optional<ShownAd> Showing() const { return std::nullopt; }
    /// True while a loaded banner is shown.
    virtual bool BannerVisible() const { return false; }
    /// The player closes the full-screen ad on screen; false when none is.
    virtual bool CloseShown() { return false; }
    /// The player earns the reward of the rewarded ad on screen at once; false when none is or
    /// its reward was already earned.
    virtual bool EarnShownReward() { return false; }
    /// The player taps the full-screen ad and leaves the app for the advertiser; false when none
    /// is on screen.
    virtual bool ClickShown() { return false; }
    /// The current settings; nullopt for a network that has none.
    virtual std::optional<AdSettings> Settings() const { return std::nullopt; }
    /// Changes the settings for the loads that start from now on; false when not supported.
    virtual bool Configure(const AdSettings& /*settings*/) { return false; }
};

}  // namespace plat
