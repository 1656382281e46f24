/*
 * Builds a hidden band with two lines of text, then compares the store's problem with the one
 * shown on each late frame. The texts and the band change only when the two differ, so a new
 * reason replaces the old one and an empty one hides the band.
 */
#include "ui/SaveNotice.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"

namespace qm {

SaveNotice* SaveNotice::Attach(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("SaveNotice");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = 1001;  // above popups, the test ad and the fps line
    auto* notice = root->AddComponent<SaveNotice>();

    notice->m_Band = scene.CreateObject("SaveNoticeBand", &root->transform());
    auto* band = notice->m_Band->AddComponent<eng::UIRect>();
    band->anchor = {0.5f, 1};  // across the top of the screen
    band->size = {1080, 124};
    // Half the band's height below the top anchor, so its 124 units start right at the screen's
    // edge.
    notice->m_Band->transform().SetLocalPosition({0, -62, 0});
    notice->m_Band->AddComponent<eng::Image>()->SetColor(eng::Hex(0x5A1A22, 0.94f));

    auto line = [&](const char* name, float y, float size, eng::Color color) {
        eng::GameObject* o = scene.CreateObject(name, &notice->m_Band->transform());
        o->AddComponent<eng::UIRect>()->size = {1040, size * 1.4f};
        o->transform().SetLocalPosition({0, y, 0});
        auto* text = o->AddComponent<eng::Text>();
        text->SetFontSize(size);
        text->SetColor(color);
        return text;
    };
    notice->m_Line = line("SaveNoticeText", 20, 34, eng::Hex(0xFFF1E8));
    notice->m_Path = line("SaveNoticePath", -30, 24, eng::Hex(0xF2B8B5));
    // Hidden to match m_ShownProblem, which starts empty; otherwise OnLateFrame would see no
    // change and leave the band up.
    notice->m_Band->SetActive(false);
    return notice;
}

void SaveNotice::OnLateFrame() {
    const eng::Prefs& prefs = scene().prefs();
    const std::string problem = prefs.Failing() ? prefs.Problem() : std::string();
    if (problem == m_ShownProblem) return;
    m_ShownProblem = problem;
    if (problem.empty()) {
        m_Band->SetActive(false);
        return;
    }
    m_Line->SetText("Progress can't be saved: " + problem);
    m_Path->SetText(prefs.Path() + " (trying again)");
    m_Band->SetActive(true);
}

std::string SaveNotice::Shown() const {
    // Judged by the stored problem, as the line keeps its last text after the band is hidden.
    return m_ShownProblem.empty() ? std::string() : m_Line->text();
}

}  // namespace qm
