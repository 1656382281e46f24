/*
 * Scales the button's fill to an index into the evenly spaced frames, rounds to the nearest, and
 * sets the sprite only when that index changes.
 */
#include "scene/RotateMeterView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/ButtonRotate.h"

namespace qm {

void RotateMeterView::OnFrame() {
    if (!button || frames.empty()) return;
    int i = static_cast<int>(std::lround(button->MeterFill() * static_cast<float>(frames.size() - 1)));
    if (i == m_Shown) return;
    m_Shown = i;
    if (auto* r = gameObject().GetComponent<eng::SpriteRenderer>()) r->SetSprite(frames[static_cast<std::size_t>(i)]);
}

}  // namespace qm
