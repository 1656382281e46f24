#include "ads/PanelPlayOn.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"
#include "platform/AdNetwork.h"

namespace qm {

PanelPlayOn::PanelPlayOn() = default;

void PanelPlayOn::OnSceneStart() { Register(); }

bool PanelPlayOn::PopupOpen() const { return m_Popups->ContinueOpen(); }

void PanelPlayOn::OnActivate() {
    // Only a showing of the popup counts (not the object being switched on while it is closed).
    if (!PopupOpen()) return;
    ++m_Showing;
    m_Counting = true;
    wait = waitMax;
    Refresh();
    if (scene().prefs().GetInt(KeyString::KEY_SETTING_SOUND, 1) == 1 && m_TickClip)
        StartSequence("coTick", coTick());
    if (m_ButtonNo) m_ButtonNo->SetActive(false);
    StartSequence("coShowButtonNo", coShowButtonNo());
}

void PanelPlayOn::OnDeactivate() {
    // Sequences stop with the object; the tick stops with them.
    m_Counting = false;
}

bool PanelPlayOn::OfferOpen(long showing) const {
    return showing > 0 && showing == m_Showing && m_Counting && PopupOpen() && gameObject().ActiveInHierarchy();
}

void PanelPlayOn::OnFrame() {
    if (!m_Counting) return;
    if (!PopupOpen()) {
        // Closed by the decline button or by the continue's payout: nothing more to decide.
        m_Counting = false;
        return;
    }
    if (scene().services().ads().Showing()) return;  // an ad covers the game: time stands still
    wait -= scene().clock().DeltaTime();
    Refresh();
    if (wait / waitMax <= 0) {
        m_Counting = false;
        if (onDecline) onDecline();
        m_Popups->HideContinue();
    }
}

void PanelPlayOn::Refresh() {
    float ratio = waitMax > 0 ? wait / waitMax : 0;
    if (ratio < 0) ratio = 0;
    if (m_Progress) m_Progress->SetFillAmount(ratio);
    if (m_SecondsText) {
        int secs = static_cast<int>(std::ceil(wait > 0 ? wait - 1e-4f : 0));
        m_SecondsText->SetText(std::to_string(secs));
    }
}

eng::Sequence PanelPlayOn::coShowButtonNo() {
    co_await eng::WaitSeconds(m_NoThanksDelay);
    if (m_ButtonNo) m_ButtonNo->SetActive(true);
}

eng::Sequence PanelPlayOn::coTick() {
    while (m_Counting) {
        if (!scene().services().ads().Showing()) scene().services().audio().PlayOneShot(m_TickClip, 0.5f);
        co_await eng::WaitSeconds(1.0f);
    }
}

}  // namespace qm
