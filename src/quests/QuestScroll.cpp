#include "quests/QuestScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "ui/PlayScene.h"

namespace qm {

float QuestScroll::ViewHeight() const {
    auto* rect = gameObject().GetComponent<eng::UIRect>();
    return rect ? rect->size.y : 0.f;
}

float QuestScroll::MaxScroll() const {
    if (!m_Content) return 0;
    float rows = static_cast<float>(m_Content->transform().ChildCount());
    return std::max(0.f, rows * m_Step - ViewHeight());
}

float QuestScroll::Scroll() const { return m_Content ? m_Content->transform().LocalPosition().y : 0.f; }

void QuestScroll::SetScroll(float y) {
    if (!m_Content) return;
    eng::Vec3 p = m_Content->transform().LocalPosition();
    float to = eng::Clamp(y, 0, MaxScroll());
    if (to != p.y) m_Content->transform().SetLocalPosition({p.x, to, p.z});
}

void QuestScroll::StopGlide() {
    if (m_Glide) scene().tweens().Cancel(m_Glide);
    m_Glide = 0;
}

void QuestScroll::ScrollToRow(int row, bool animate) {
    StopGlide();
    float to = eng::Clamp(static_cast<float>(std::max(row, 0)) * m_Step, 0, MaxScroll());
    if (!animate || m_SettleSeconds <= 0) {
        SetScroll(to);
        return;
    }
    Glide(to);
}

void QuestScroll::Glide(float to) {
    StopGlide();
    eng::Tween& t = scene().tweens().Value(&gameObject(), Scroll(), to, m_SettleSeconds, [this](float v) { SetScroll(v); });
    t.SetEase(eng::Ease::OutCubic).OnComplete([this] { m_Glide = 0; });
    m_Glide = t.id;
    m_GlideTo = to;
}

void QuestScroll::Settle() {
    int row = static_cast<int>(std::lround(Scroll() / m_Step));
    // The last position may not be a whole row when the rows do not fill the window evenly.
    if (std::fabs(Scroll() - MaxScroll()) < m_Step / 2) {
        Glide(MaxScroll());
        return;
    }
    ScrollToRow(row, true);
}

bool QuestScroll::IsTop() const {
    PlayScene* play = PlayScene::Registered();
    if (!play) return true;  // no popup bookkeeping: the list is on its own
    UIPopup* top = play->TopPopup();
    return top && top->m_PopUpName == PopupName::PopupQuest;
}

void QuestScroll::LockButtons(bool locked) {
    if (locked) {
        if (!m_Content) return;
        std::vector<eng::Button*> all;
        m_Content->GetComponentsInChildren<eng::Button>(all);
        for (eng::Button* b : all)
            if (b->interactable) {
                b->interactable = false;
                m_Locked.push_back(b);
            }
        return;
    }
    for (eng::Button* b : m_Locked) b->interactable = true;
    m_Locked.clear();
}

void QuestScroll::OnActivate() {
    m_Pressed = m_Dragging = false;
    LockButtons(false);
}

void QuestScroll::OnDeactivate() {
    StopGlide();
    m_Pressed = m_Dragging = false;
    LockButtons(false);
}

void QuestScroll::OnFrame() {
    eng::Input& in = scene().input();
    const eng::Canvas* canvas = eng::FindCanvas(gameObject());
    if (!IsTop() || !canvas) {
        if (m_Pressed) Settle();
        m_Pressed = m_Dragging = false;
        LockButtons(false);
        return;
    }
    if (!m_Pressed) {
        // Keys step from where a running glide is going, so quick presses add up.
        int row = static_cast<int>(std::lround((m_Glide ? m_GlideTo : Scroll()) / m_Step));
        if (in.KeyPressed("down")) ScrollToRow(row + 1, true);
        if (in.KeyPressed("up")) ScrollToRow(row - 1, true);
    }
    eng::Vec2 p = canvas->ScreenToCanvas(in.PointerPosition());
    if (in.PointerDown() && eng::ResolveUIBox(gameObject()).Contains(p)) {
        StopGlide();
        m_Pressed = true;
        m_Dragging = false;
        m_PressY = p.y;
        m_PressScroll = Scroll();
    }
    if (!m_Pressed) return;
    // The window may be scaled (the popup's entrance), so travel is measured in its own units.
    float scale = eng::ResolveUIBox(gameObject()).scale.y;
    float travel = (p.y - m_PressY) / (scale > 0 ? scale : 1.f);
    if (!m_Dragging && std::fabs(travel) >= m_DragThreshold) {
        m_Dragging = true;
        LockButtons(true);
    }
    if (m_Dragging) SetScroll(m_PressScroll + travel);
    if (in.PointerUp() || !in.PointerHeld()) {
        // The release was checked against the buttons before this frame's update, so they may
        // be unlocked now.
        if (m_Dragging) Settle();
        m_Pressed = m_Dragging = false;
        LockButtons(false);
    }
}

void QuestScroll::OnLateFrame() {
    if (!m_Content) return;
    const float half = ViewHeight() / 2, rowHalf = m_RowHeight / 2;
    const float offset = Scroll();
    for (eng::Transform* child : m_Content->transform().Children()) {
        eng::GameObject& row = child->gameObject();
        float y = child->LocalPosition().y + offset;
        float over = std::fabs(y) + rowHalf - half;  // how far the row reaches past the window
        // Fades out quickly past the edge, so a row being dragged away hardly leaves the window.
        float fade = over <= 0.5f ? 1.f : eng::Clamp(1.f - over / (m_RowHeight * kFadeShare), 0, 1);
        float alpha = fade * fade;
        bool shown = alpha > 0.02f;
        if (row.ActiveSelf() != shown) row.SetActive(shown);
        if (auto* g = row.GetComponent<eng::CanvasGroup>()) {
            g->SetAlpha(alpha);
            g->blocksRaycasts = alpha >= 1.f;
        }
    }
}

}  // namespace qm
