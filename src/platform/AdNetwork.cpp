/*
 * Holds the plain helpers of the simulated network's settings: the text for an ad kind, the named
 * profiles and the fill flag of each kind. No network is driven from here.
 */
#include "platform/AdNetwork.h"

namespace plat {

const char* AdKindText(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "";
}

// Each profile starts from the default settings and changes only what sets it apart, so "fill" is
// the defaults themselves and "slow" still fills every kind.
std::optional<AdSettings> AdSettings::Profile(const std::string& name) {
    AdSettings s;
    if (name == "fill") return s;
    if (name == "none") {
        s.fillBanner = s.fillInterstitial = s.fillRewarded = false;
        return s;
    }
    if (name == "flaky") {
        s.fail = true;
        return s;
    }
    if (name == "slow") {
        s.latency = 8;
        return s;
    }
    return std::nullopt;
}

bool AdSettings::Fills(AdKind kind) const {
    switch (kind) {
        case AdKind::Banner: return fillBanner;
        case AdKind::Interstitial: return fillInterstitial;
        case AdKind::Rewarded: return fillRewarded;
    }
    // Reached only for a value outside the three kinds, which counts as not filling.
    return false;
}

void AdSettings::SetFill(AdKind kind, bool fill) {
    switch (kind) {
        case AdKind::Banner: fillBanner = fill; break;
        case AdKind::Interstitial: fillInterstitial = fill; break;
        case AdKind::Rewarded: fillRewarded = fill; break;
    }
}

}  // namespace plat
