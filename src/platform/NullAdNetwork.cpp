/*
 * Answers ad calls without any ads: the three Create methods draw on one counter, so a banner and
 * an interstitial never share a handle, and listeners are dropped, so no callback can follow.
 */
#include "platform/NullAdNetwork.h"

namespace plat {

void NullAdNetwork::Initialise(std::function<void(const std::vector<AdapterStatus>&)>) {}
AdHandle NullAdNetwork::CreateBanner(const std::string&, BannerPosition) { return m_Next++; }
AdHandle NullAdNetwork::CreateInterstitial(const std::string&) { return m_Next++; }
AdHandle NullAdNetwork::CreateRewarded(const std::string&) { return m_Next++; }
void NullAdNetwork::SetListener(AdHandle, AdListener) {}
void NullAdNetwork::Load(AdHandle, const AdRequest&) {}
void NullAdNetwork::Show(AdHandle) {}
void NullAdNetwork::Hide(AdHandle) {}
void NullAdNetwork::Destroy(AdHandle) {}
bool NullAdNetwork::IsLoaded(AdHandle) const { return false; }

}  // namespace plat
