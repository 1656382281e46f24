/*
 * Steers and reports on the simulated ad network for the automation interface. The command copies
 * the network's current settings, checks each field of the request against that copy, and only
 * then writes it back and acts on the ad on screen. The state part reads the same network,
 * combined with the registered AdController. The function at the end hooks both into a session.
 */
#include <string>

#include "ads/AdController.h"
#include "control/ControlSession.h"
#include "platform/AdNetwork.h"

namespace qm {

namespace {

using Json = nlohmann::json;

const char* RewardName(RewardVideoType t) {
    switch (t) {
        case RewardVideoType::NONE: return "NONE";
        case RewardVideoType::ROTATE: return "ROTATE";
        case RewardVideoType::GOLDEN_BLOCK: return "GOLDEN_BLOCK";
        case RewardVideoType::VIDEO_QUEST: return "VIDEO_QUEST";
        case RewardVideoType::PLAY_ON: return "PLAY_ON";
    }
    // Reached only by a value that matches none of the cases above.
    return "";
}

Json SettingsJson(const plat::AdSettings& s) {
    return Json{{"fill", {{"banner", s.fillBanner}, {"interstitial", s.fillInterstitial}, {"rewarded", s.fillRewarded}}},
                {"latency", s.latency},
                {"fail", s.fail}};
}

// {"cmd":"ads", "fill":{...}, "latency":S, "fail":B} sets any subset of the simulated network's
// behaviour (for the loads that start from now on); {"cmd":"ads","action":"reward"/"close"} acts
// on the ad on screen. Either way the answer carries the settings now in force.
Json CmdAds(ControlSession& s, const Json& r) {
    plat::AdNetwork& net = s.app().services().ads();
    // An empty result means the network has no settings to change; the command then refuses even a
    // plain reward or close.
    auto current = net.Settings();
    if (!current) return ControlSession::Error("not available: this ad network cannot be configured");
    // Edits go to this copy, so an error in a later field discards the earlier ones: with banner
    // fill false and latency -1, neither takes effect.
    plat::AdSettings next = *current;

    if (r.contains("fill")) {
        const Json& fill = r["fill"];
        if (!fill.is_object()) return ControlSession::Error("wrong type: fill must be an object of true/false by ad kind");
        for (auto it = fill.begin(); it != fill.end(); ++it) {
            plat::AdKind kind;
            if (it.key() == "banner") {
                kind = plat::AdKind::Banner;
            } else if (it.key() == "interstitial") {
                kind = plat::AdKind::Interstitial;
            } else if (it.key() == "rewarded") {
                kind = plat::AdKind::Rewarded;
            } else {
                return ControlSession::Error("bad value: fill." + it.key() + " is not an ad kind (banner, interstitial, rewarded)");
            }
            if (!it.value().is_boolean()) return ControlSession::Error("wrong type: fill." + it.key() + " must be true or false");
            next.SetFill(kind, it.value().get<bool>());
        }
    }
    if (r.contains("latency")) {
        if (!r["latency"].is_number()) return ControlSession::Error("wrong type: latency must be a number");
        double latency = r["latency"].get<double>();
        // The negated test also refuses NaN, for which latency >= 0 is false. The bounds 0 and
        // 86400 themselves are accepted.
        if (!(latency >= 0) || latency > 86400) return ControlSession::Error("bad value: latency must be 0 to 86400 seconds");
        next.latency = latency;
    }
    if (r.contains("fail")) {
        if (!r["fail"].is_boolean()) return ControlSession::Error("wrong type: fail must be true or false");
        next.fail = r["fail"].get<bool>();
    }
    std::string action;
    if (r.contains("action")) {
        if (!r["action"].is_string()) return ControlSession::Error("wrong type: action must be a string");
        action = r["action"].get<std::string>();
        if (action != "reward" && action != "close")
            return ControlSession::Error("bad value: action must be \"reward\" or \"close\"");
        // The action is checked before Configure, so its errors too are answered while the
        // settings are still untouched.
        auto shown = net.Showing();
        if (!shown) return ControlSession::Error("no ad is being shown");
        // Only a rewarded ad can earn a reward, and only once; close is accepted for an ad of any
        // kind.
        if (action == "reward" && shown->kind != plat::AdKind::Rewarded)
            return ControlSession::Error("the ad being shown is not a rewarded ad");
        if (action == "reward" && shown->rewardEarned)
            return ControlSession::Error("the reward of the ad being shown was already earned");
    }

    // From here on no error is returned. Settings go in before the action, and a request that
    // names no setting writes back the same values.
    net.Configure(next);
    if (action == "reward") net.EarnShownReward();
    if (action == "close") net.CloseShown();
    // Read back from the network rather than from next, so the answer shows what the network
    // itself holds.
    Json a = SettingsJson(*net.Settings());
    a["ok"] = true;
    return a;
}

void AdsState(ControlSession& s, Json& state) {
    AdController* ads = AdController::Registered();
    if (!ads) return;
    plat::AdNetwork& net = s.app().services().ads();
    auto shown = net.Showing();
    Json a = Json::object();
    // Null, not a missing key, says that no ad is up; a missing "ads" part means that no
    // controller is registered.
    a["showing"] = shown ? Json(plat::AdKindText(shown->kind)) : Json(nullptr);
    if (shown && shown->kind == plat::AdKind::Rewarded) {
        a["rewardIn"] = shown->rewardIn;
        a["rewardEarned"] = shown->rewardEarned;
    }
    a["banner"] = net.BannerVisible();
    // An interstitial id of 0 counts as none, so the network isn't asked about it.
    a["interstitialLoaded"] = ads->interstitial != 0 && net.IsLoaded(ads->interstitial);
    a["rewardedLoaded"] = ads->IsRewardVideoLoaded();
    a["rewardType"] = RewardName(ads->currentRewardType);
    a["polling"] = ads->Polling();
    a["canShowAdsFocus"] = ads->canShowAdsFocus();
    state["ads"] = a;
}

}  // namespace

void RegisterAdsControl(ControlSession& s) {
    s.RegisterCommand("ads", CmdAds);
    s.AddStatePart(AdsState);
}

}  // namespace qm
