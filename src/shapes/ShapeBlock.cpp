/*
 * Finds a block's renderer when the scene starts, or on the first tint if that comes earlier, and
 * passes colours on.
 */
#include "shapes/ShapeBlock.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace qm {

void ShapeBlock::OnSceneStart() {
    if (!m_SR) m_SR = gameObject().GetComponent<eng::SpriteRenderer>();
}

void ShapeBlock::SetColor(eng::Color c) {
    if (!m_SR && HasObject()) m_SR = gameObject().GetComponent<eng::SpriteRenderer>();
    // An unchanged colour is not set again.
    if (m_SR && m_SR->color() != c) m_SR->SetColor(c);
}

}  // namespace qm
