#pragma once
// Configuration fixed when the program starts: ad unit identifiers, the leaderboard identifier
// and the debug switch. There is no configuration file and no command line for these.

namespace qm {

struct GlobalConfig {
    /// Ad unit of the banner (the simulated network accepts any text).
    static constexpr const char* BANNER_ADS_ID = "qm-test-banner";
    /// Ad unit of the interstitial.
    static constexpr const char* INTERSTITIAL_ADS_ID = "qm-test-interstitial";
    /// Ad unit of the rewarded video.
    static constexpr const char* REWARD_ADS_ID = "qm-test-rewarded";
    /// The leaderboard's identifier; nothing reads it while the leaderboard does nothing.
    static constexpr const char* LEADERBOARD_ID = "qm-test-leaderboard";
    /// Lets DebugLog write. False in every shipped build; a test may switch it for its own run
    /// and must put it back.
    static inline bool isDebugMode = false;
};

}  // namespace qm
