#pragma once
// The ad network the registry holds until the app installs one: nothing ever loads.
#include "platform/AdNetwork.h"

namespace plat {

/// Hands out handles and accepts every call; no load completes, no event is ever raised, so
/// nothing is ever shown. Initialise never calls back.
class NullAdNetwork : public AdNetwork {
public:
    /// Ignored: the null network never starts.
    void Initialise(std::function<void(const std::vector<AdapterStatus>&)> done) override;
    /// A fresh nonzero handle.
    AdHandle CreateBanner(const std::string& unitId, BannerPosition position) override;
    /// A fresh nonzero handle.
    AdHandle CreateInterstitial(const std::string& unitId) override;
    /// A fresh nonzero handle.
    AdHandle CreateRewarded(const std::string& unitId) override;
    /// Dropped at once (never called).
    void SetListener(AdHandle ad, AdListener listener) override;
    /// Ignored: the load never ends.
    void Load(AdHandle ad, const AdRequest& request) override;
    /// Ignored.
    void Show(AdHandle ad) override;
    /// Ignored.
    void Hide(AdHandle ad) override;
    /// Ignored.
    void Destroy(AdHandle ad) override;
    /// Always false.
    bool IsLoaded(AdHandle ad) const override;

private:
    AdHandle m_Next = 1;
};

}  // namespace plat
