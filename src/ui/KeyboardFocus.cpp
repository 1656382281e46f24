/*
 * Keeps a keyboard focus on one button of the popup on top and draws a pulsing frame round it.
 * OnFrame first drops a focus that no longer holds: the popup changed, or the button is gone or
 * can't be pressed. OnLateFrame then reads the keys and places the frame, relying on that check
 * before it uses the stored button pointer.
 */
#include "ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace qm {

namespace {
constexpr double kBreathSeconds = 1.2;

// An object counts as under itself, because the walk starts at its own transform.
bool Under(const eng::GameObject& obj, const eng::GameObject& root) {
    for (const eng::Transform* t = &obj.transform(); t; t = t->Parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

float GroupAlpha(const eng::GameObject& obj) {
    float a = 1;
    for (const eng::Transform* t = &obj.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<eng::CanvasGroup>()) a *= g->alpha();
    return a;
}
}  // namespace

UIPopup* KeyboardFocus::TopPopup() const {
    UIManager* ui = UIManager::Registered();
    if (!ui || !ui->m_CurrentCanvas) return nullptr;
    UIPopup* top = ui->m_CurrentCanvas->TopPopup();
    return top && top->gameObject().ActiveInHierarchy() ? top : nullptr;
}

// Hit-tests the button's centre on the screen: a button covered there by another one is skipped by
// Tab and loses a focus it had.
bool KeyboardFocus::Reachable(eng::Button* b) const {
    if (!b || !b->IsActiveAndEnabled() || !b->interactable) return false;
    const eng::Canvas* canvas = nullptr;
    eng::UIBox box = eng::ResolveUIBox(b->gameObject(), &canvas);
    if (!canvas) return false;
    return scene().ButtonAt(canvas->CanvasToScreen(box.center)) == b;
}

// Null clears the focus. The frame must be hidden here, since OnLateFrame returns before touching
// it when nothing is focused.
void KeyboardFocus::Focus(eng::Button* b) {
    m_Focused = b;
    m_Phase = 0;
    if (!b && m_Frame) m_Frame->SetActive(false);
    scene().MarkDirty();
}

void KeyboardFocus::OpenStats() {
    UIManager* ui = UIManager::Registered();
    if (!ui || !ui->m_CurrentCanvas) return;
    // From play, the pause popup or the result: where the statistics button is, or could be.
    UIPopup* top = ui->m_CurrentCanvas->TopPopup();
    if (top && top->m_PopUpName != PopupName::PopupSetting && top->m_PopUpName != PopupName::PopupResult) return;
    ui->ShowPopup(PopupName::PopupStats);
}

void KeyboardFocus::OnFrame() {
    // A popup opened or closed since: the focus starts afresh.
    UIPopup* top = TopPopup();
    if (top != m_Popup) {
        m_Popup = top;
        Focus(nullptr);
    }
    if (m_Focused) {
        // The list is searched by pointer value alone, before Reachable reads the button; the
        // other order would read a destroyed one.
        bool alive = std::find(scene().Buttons().begin(), scene().Buttons().end(), m_Focused) != scene().Buttons().end();
        if (!alive || !Reachable(m_Focused)) Focus(nullptr);
    }
}

void KeyboardFocus::OnLateFrame() {
    // Keys are read after the frame's controllers, so a press that closes the popup here is not
    // read a second time by play (which ignores keys while a popup is open).
    eng::Input& in = scene().input();
    if (in.KeyPressed("s")) OpenStats();
    // m_Popup is the one OnFrame saw, so a popup opened by "s" just above gets its first Tab no
    // sooner than the next frame.
    if (m_Popup && in.KeyPressed("tab")) {
        std::vector<eng::Button*> list;
        for (eng::Button* b : scene().Buttons())
            if (Under(b->gameObject(), m_Popup->gameObject()) && Reachable(b)) list.push_back(b);
        std::stable_sort(list.begin(), list.end(), [](eng::Button* a, eng::Button* b) {
            const eng::UIBox ba = eng::ResolveUIBox(a->gameObject()), bb = eng::ResolveUIBox(b->gameObject());
            // Centres within 1 unit in height count as one row: 200 and 200.5 are ordered by x.
            if (std::fabs(ba.center.y - bb.center.y) > 1) return ba.center.y > bb.center.y;  // y up: top first
            return ba.center.x < bb.center.x;
        });
        if (!list.empty()) {
            auto it = std::find(list.begin(), list.end(), m_Focused);
            // With no focus yet, or with the last button focused, the walk goes to the first.
            Focus(it == list.end() || it + 1 == list.end() ? list.front() : *(it + 1));
        }
    } else if (m_Focused && in.KeyPressed("enter")) {
        eng::Button* b = m_Focused;
        b->Click();
    }

    if (!m_Focused) return;
    if (!m_Frame) {
        m_Frame = scene().CreateObject("KeyboardFocusFrame");
        m_FrameImage = m_Frame->AddComponent<eng::Image>();
        // The frame lies over the button's centre, where Reachable tests; it must not catch that
        // hit itself.
        m_FrameImage->raycastTarget = false;
        m_FrameImage->SetSprite(frameSprite);
        if (frameBorder > 0) m_FrameImage->slice = {frameBorder, frameBorder, frameBorder, frameBorder};
    }
    const eng::Canvas* canvas = nullptr;
    eng::UIBox box = eng::ResolveUIBox(m_Focused->gameObject(), &canvas);
    if (!canvas) return;
    eng::Transform* canvasT = &const_cast<eng::Canvas*>(canvas)->gameObject().transform();
    if (m_Frame->transform().Parent() != canvasT) m_Frame->transform().SetParent(canvasT, false);
    m_Frame->transform().SetAsLastSibling();
    m_Frame->SetActive(true);
    m_Frame->transform().SetLocalPosition({box.center.x, box.center.y, 0});
    m_Frame->transform().SetLocalScale({1, 1, 1});
    // The margin is added on both sides, in the button's scale: a box 200 wide at scale 1 with
    // margin 14 gives 228.
    if (auto* rect = m_Frame->GetComponent<eng::UIRect>()) rect->size = {box.size.x + 2 * margin * box.scale.x, box.size.y + 2 * margin * box.scale.y};
    m_Phase += scene().clock().UnscaledDeltaTime();
    // At phase 0 breath is 0 and alpha 1; at 0.6 s breath is 1 and alpha 0.6.
    const double breath = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * m_Phase / kBreathSeconds);  // 0 → 1 → 0
    eng::Color c = frameSprite ? eng::Color{1, 1, 1, 1} : eng::Hex(0xFFE27A);
    c.a = static_cast<float>(0.6 + 0.4 * (1 - breath)) * GroupAlpha(m_Focused->gameObject());
    m_FrameImage->SetColor(c);
}

}  // namespace qm
