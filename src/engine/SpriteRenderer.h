#pragma once
// Draws a sprite at its object's place in the world.
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace eng {

/// Shows a sprite centred on the object, scaled and rotated with it. Drawn in order of sorting
/// layer, then sorting order, then creation. Setters mark the scene for drawing.
class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;
    const SpriteRef& sprite() const { return m_Sprite; }
    void SetSprite(SpriteRef s);
    Color color() const { return m_Color; }
    void SetColor(Color c);
    /// Size in world units before the object's scale; (0, 0) means the sprite's own size.
    Vec2 size() const { return m_Size; }
    void SetSize(Vec2 s);
    int sortingLayer = 0;
    int sortingOrder = 0;
    long CreationIndex() const { return m_Index; }
    /// The world size it draws at (own size times the world scale).
    Vec2 DrawnSize() const;

private:
    SpriteRef m_Sprite;
    Color m_Color{1, 1, 1, 1};
    Vec2 m_Size;
    long m_Index;
};

}  // namespace eng
