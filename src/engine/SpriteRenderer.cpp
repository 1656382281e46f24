/*
 * Stores what a sprite is shown with and marks the scene for drawing only when a value really
 * changes. The setters leave the scene alone while the component has no object, so they can be
 * called before it has one.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

SpriteRenderer::SpriteRenderer() : m_Index(Scene::Current() ? Scene::Current()->NextCreationIndex() : 0) {}
SpriteRenderer::~SpriteRenderer() {
    if (HasObject()) scene().UnregisterSprite(this);
}

void SpriteRenderer::SetSprite(SpriteRef s) {
    if (s == m_Sprite) return;
    m_Sprite = std::move(s);
    if (HasObject()) scene().MarkDirty();
}

void SpriteRenderer::SetColor(Color c) {
    if (c == m_Color) return;
    m_Color = c;
    if (HasObject()) scene().MarkDirty();
}

void SpriteRenderer::SetSize(Vec2 s) {
    if (s == m_Size) return;
    m_Size = s;
    if (HasObject()) scene().MarkDirty();
}

Vec2 SpriteRenderer::DrawnSize() const {
    Vec2 base = m_Size;
    // Only (0, 0) picks the sprite's own size; a size of (2, 0) keeps its zero height. A 200-pixel
    // sprite at 100 pixels per unit is 2 units wide, and 6 under a world scale of 3.
    if (base.x == 0 && base.y == 0 && m_Sprite) base = {m_Sprite->WorldWidth(), m_Sprite->WorldHeight()};
    Vec3 s = transform().LossyScale();
    return {base.x * s.x, base.y * s.y};
}

}  // namespace eng
