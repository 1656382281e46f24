/*
 * Mirrors the ad network's state onto the widgets and passes the player's close and click back to
 * it. Each frame Sync reads what is showing, then OnFrame takes the pointer and back key while the
 * screen is up. No ad state is kept here, so Close tells the network first and then syncs again to
 * update the widgets at once.
 */
#include "ads/TestAdScreen.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/AdNetwork.h"

namespace qm {

namespace {
void SetActive(eng::GameObject* o, bool on) {
    // Switches only on a change, as Sync asks every frame.
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
}  // namespace

std::string TestAdScreen::RewardLine(double secondsLeft, bool earned) {
    if (earned) return "Reward earned";
    // The margin keeps 3.0000005 s from reading 4, while 2.2 s still rounds up to 3.
    int s = static_cast<int>(std::ceil(secondsLeft - 1e-6));
    if (s < 1) s = 1;
    return "Reward in " + std::to_string(s);
}

void TestAdScreen::OnStart() { Sync(); }

void TestAdScreen::OnFrame() {
    Sync();
    if (!m_Screen || !m_Screen->ActiveSelf()) return;
    eng::Input& in = scene().input();
    // The game below sees no press while the ad covers it (the ad's own buttons had theirs).
    in.ConsumePointer();
    if (in.BackKeyUp()) {
        // As on a phone, the back key closes a full-screen ad (and only that).
        in.ConsumeBackKey();
        Close();
    }
}

void TestAdScreen::Sync() {
    plat::AdNetwork& net = scene().services().ads();
    auto shown = net.Showing();
    SetActive(m_Screen, shown.has_value());
    SetActive(m_Banner, net.BannerVisible());
    if (!shown) return;
    const bool rewarded = shown->kind == plat::AdKind::Rewarded;
    if (m_KindText) m_KindText->SetText(rewarded ? "Rewarded video" : "Interstitial");
    SetActive(m_RewardGroup, rewarded);
    if (!rewarded) return;
    const double total = shown->secondsShown + shown->rewardIn;
    // With 2 s shown and 3 s left the ring stands at 0.4. A zero total counts as full, which
    // avoids dividing by zero.
    const float fill = shown->rewardEarned || total <= 0 ? 1.f : static_cast<float>(shown->secondsShown / total);
    if (m_RewardRing) m_RewardRing->SetFillAmount(fill);
    if (m_RewardText) m_RewardText->SetText(RewardLine(shown->rewardIn, shown->rewardEarned));
}

void TestAdScreen::Close() {
    scene().services().ads().CloseShown();
    Sync();
}

void TestAdScreen::LearnMore() { scene().services().ads().ClickShown(); }

}  // namespace qm
