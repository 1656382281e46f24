#include "scene/CanvasAnchorFollower.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

void CanvasAnchorFollower::OnStart() { Follow(); }
void CanvasAnchorFollower::OnLateFrame() { Follow(); }

void CanvasAnchorFollower::Follow() {
    eng::Camera* cam = scene().MainCamera();
    if (!anchor || !cam) return;
    const eng::Canvas* canvas = nullptr;
    eng::UIBox box = eng::ResolveUIBox(*anchor, &canvas);
    if (!canvas) return;
    // The offset is in the anchor's own units: it shrinks with a top bar fitted to a narrow column.
    eng::Vec2 screen = canvas->CanvasToScreen(box.center + eng::Vec2{offset.x * box.scale.x, offset.y * box.scale.y});
    eng::Vec3 world = cam->ScreenToWorldPoint(screen);
    eng::Vec3 now = transform().Position();
    if (std::abs(now.x - world.x) < 1e-4f && std::abs(now.y - world.y) < 1e-4f) return;
    transform().SetPosition({world.x, world.y, now.z});
}

}  // namespace qm
