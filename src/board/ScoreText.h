#pragma once
// A number drawn with one sprite per digit, centred on its object.
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace eng {
class SpriteRenderer;
}

namespace qm {

/// Digit readout in the world (the score pop-up, the rotation count). m_Characters bounds the
/// digits it can show; a negative number changes nothing.
class ScoreText : public eng::Component {
public:
    /// One renderer per digit place, in reading order (scene).
    std::vector<eng::SpriteRenderer*> m_Characters;
    /// Digit pictures 0..9 (scene).
    std::vector<eng::SpriteRef> m_SpriteList;

    /// Looks up the renderer on its own object (its colour then drives every digit's colour).
    void OnStart() override;
    /// Copies the own renderer's colour onto every digit.
    void OnFrame() override;
    /// Shows `score`'s digits side by side, each as wide as its sprite, centred on the object.
    void SetScore(int score);
    /// Puts every digit on sorting layer `layer` with order `order`.
    void SetLayer(int layer, int order);
    /// The number shown last (−1 before the first SetScore).
    int Shown() const { return m_Shown; }

private:
    eng::SpriteRenderer* m_Renderer = nullptr;
    int m_Shown = -1;
};

}  // namespace qm
