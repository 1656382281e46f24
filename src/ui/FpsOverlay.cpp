/*
 * Builds a text label on a canvas of its own and rewrites it whenever a frame count is passed in;
 * the counting itself is left to the caller.
 */
#include "ui/FpsOverlay.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"

namespace qm {

FpsOverlay* FpsOverlay::Attach(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("FpsOverlay");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = 1000;  // above popups and the test ad
    auto* overlay = root->AddComponent<FpsOverlay>();
    eng::GameObject* label = scene.CreateObject("FpsText", &root->transform());
    auto* rect = label->AddComponent<eng::UIRect>();
    rect->anchor = {0, 1};  // top-left corner
    rect->size = {220, 44};
    label->transform().SetLocalPosition({126, -30, 0});
    overlay->m_Text = label->AddComponent<eng::Text>();
    overlay->m_Text->SetFontSize(28);
    overlay->m_Text->alignment = eng::Text::Align::Left;
    overlay->m_Text->SetColor(eng::Hex(0xA9B3D6));
    // Shows the placeholder until a first count arrives. It has to follow the assignment of
    // m_Text, since without a label the call does nothing.
    overlay->SetFramesPerSecond(-1);
    return overlay;
}

void FpsOverlay::SetFramesPerSecond(int frames) {
    if (!m_Text) return;
    // Zero counts as a real reading and shows "0 fps"; negative numbers give the placeholder.
    m_Text->SetText(frames < 0 ? std::string("-- fps") : std::to_string(frames) + " fps");
}

// Empty for a component that was added without Attach and so has no label.
std::string FpsOverlay::Shown() const { return m_Text ? m_Text->text() : std::string(); }

}  // namespace qm
