/*
 * Looks up unset parts of the outline piece by child name at scene start; ShowAll then switches
 * all parts on and blinks them through the root alone.
 */
#include "board/SuggestBorder.h"

#include "engine/GameObject.h"

namespace qm {

void SuggestBorder::OnSceneStart() {
    if (!m_Top) m_Top = gameObject().FindChild("Top");
    if (!m_Down) m_Down = gameObject().FindChild("Down");
    if (!m_Left) m_Left = gameObject().FindChild("Left");
    if (!m_Righ) m_Righ = gameObject().FindChild("Right");
    if (!m_Root) m_Root = gameObject().FindChild("Root");
}

void SuggestBorder::ShowAll() {
    for (eng::GameObject* o : {m_Root, m_Top, m_Down, m_Left, m_Righ})
        if (o) o->SetActive(true);
    StartSequence("coBlink", coBlink());
}

eng::Sequence SuggestBorder::coBlink() {
    // With no root the sequence ends at once and the edges stay as ShowAll left them.
    if (!m_Root) co_return;
    m_Root->SetActive(false);
    co_await eng::WaitSeconds(0.2f);
    m_Root->SetActive(true);
    co_await eng::WaitSeconds(0.1f);
    m_Root->SetActive(false);
    co_await eng::WaitSeconds(0.2f);
    m_Root->SetActive(true);
}

}  // namespace qm
