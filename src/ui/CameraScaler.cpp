#include "ui/CameraScaler.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

namespace {
// Relative to the current position, so it gives the right place only after Restore has put the
// authored one back.
void MoveY(eng::GameObject* obj, float dy) {
    if (!obj) return;
    eng::Vec3 p = obj->transform().LocalPosition();
    obj->transform().SetLocalPosition({p.x, p.y + dy, p.z});
}
void SetY(eng::GameObject* obj, float y) {
    if (!obj) return;
    eng::Vec3 p = obj->transform().LocalPosition();
    obj->transform().SetLocalPosition({p.x, y, p.z});
}
}  // namespace

void CameraScaler::OnSceneStart() {
    // Parts of the layout that no builder handed over are found by their names.
    eng::Scene& sc = scene();
    if (!m_Background) m_Background = sc.Find("Background");
    if (!m_BlockTray) m_BlockTray = sc.Find("BlockTray");
    if (!m_TopBar) m_TopBar = sc.Find("TopBar");
    if (!m_Board) m_Board = sc.Find("Board");
    Fit(sc.ScreenWidth(), sc.ScreenHeight());
}

void CameraScaler::Restore() {
    eng::Camera* cam = gameObject().GetComponent<eng::Camera>();
    if (!m_Authored.taken) {
        m_Authored.taken = true;
        if (cam) m_Authored.size = cam->OrthographicSize();
        if (m_Background) m_Authored.background = m_Background->transform().LocalScale();
        if (m_Canvas) m_Authored.canvasMatch = m_Canvas->matchWidthOrHeight;
        if (m_CanvasIngame) m_Authored.canvasIngameMatch = m_CanvasIngame->matchWidthOrHeight;
        if (m_BlockTray) m_Authored.trayY = m_BlockTray->transform().LocalPosition().y;
        if (m_TopBar) m_Authored.topBarY = m_TopBar->transform().LocalPosition().y;
        if (m_TopBar) m_Authored.topBarScale = m_TopBar->transform().LocalScale();
        if (m_Board) m_Authored.boardY = m_Board->transform().LocalPosition().y;
        return;
    }
    if (cam) cam->SetOrthographicSize(m_Authored.size);
    if (m_Background) m_Background->transform().SetLocalScale(m_Authored.background);
    if (m_Canvas) m_Canvas->matchWidthOrHeight = m_Authored.canvasMatch;
    if (m_CanvasIngame) m_CanvasIngame->matchWidthOrHeight = m_Authored.canvasIngameMatch;
    SetY(m_BlockTray, m_Authored.trayY);
    SetY(m_TopBar, m_Authored.topBarY);
    if (m_TopBar) m_TopBar->transform().SetLocalScale(m_Authored.topBarScale);
    SetY(m_Board, m_Authored.boardY);
}

// The world is laid out in a 16:9 column; a screen wider than that shows more world at the sides,
// but the top bar, a canvas element as wide as the canvas, would spread past the column over the
// board's corners. It is scaled down about the top of the screen to the column's width instead.
void CameraScaler::FitTopBarToColumn(int width, int height) {
    if (!m_TopBar) return;
    const eng::Canvas* canvas = eng::FindCanvas(*m_TopBar);
    const auto* rect = m_TopBar->GetComponent<eng::UIRect>();
    if (!canvas || !rect || rect->size.x <= 0) return;
    const float columnPx = std::min(static_cast<float>(width), static_cast<float>(height) / kLayoutRatio);
    const float barPx = rect->size.x * m_Authored.topBarScale.x * canvas->ScaleFactor();
    if (barPx <= 0 || columnPx >= barPx) return;
    const float f = columnPx / barPx;
    const eng::Vec3 s = m_Authored.topBarScale;
    m_TopBar->transform().SetLocalScale({s.x * f, s.y * f, s.z});
    SetY(m_TopBar, m_Authored.topBarY * f);  // its place below the top edge shrinks with it
}

void CameraScaler::Fit(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Restore();
    eng::Camera* cam = gameObject().GetComponent<eng::Camera>();
    if (!cam) return;
    const float r = static_cast<float>(height) / static_cast<float>(width);
    const float s0 = cam->OrthographicSize();
    FitTopBarToColumn(width, height);
    if (r <= 1.8f) return;
    const float k = r / kLayoutRatio;
    const eng::Vec3 background{kBackgroundScale * k, kBackgroundScale * k, kBackgroundScale};
    if (r < 2.01f) {
        cam->SetOrthographicSize(k * s0);
        if (m_Background) m_Background->transform().SetLocalScale(background);
        if (m_Canvas) m_Canvas->matchWidthOrHeight = 0;
        if (m_CanvasIngame) m_CanvasIngame->matchWidthOrHeight = 0;
        MoveY(m_BlockTray, -0.5f * (cam->OrthographicSize() - s0));
        return;
    }
    if (m_Canvas) m_Canvas->matchWidthOrHeight = 0;
    if (m_CanvasIngame) m_CanvasIngame->matchWidthOrHeight = 0;
    cam->SetOrthographicSize(k * s0);
    if (m_Background) m_Background->transform().SetLocalScale(background);
    // The top bar is a UI element: its local units are reference pixels. Should it be placed in
    // the world instead, the same distance is taken in world units (a 1920-pixel-high layout
    // spans 2·s0 of them).
    float topBarShift = kTopBarShift;
    if (m_TopBar && !eng::FindCanvas(*m_TopBar)) topBarShift = kTopBarShift * 2 * s0 / 1920.f;
    MoveY(m_TopBar, -topBarShift);
    MoveY(m_BlockTray, -0.5f * (cam->OrthographicSize() - s0));
}

}  // namespace qm
