#pragma once
// The rotate button: pressed look, progress meter toward the next rotation, lit look, video badge.
#include "engine/Component.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace qm {

/// On the rotate button's world object. The meter is encoded in the local y of m_Mask: 0.075 is
/// empty, 1.6002 is six stars (the meter's view reads it back).
class ButtonRotate : public eng::Component {
public:
    /// Local y of the mask for an empty meter and per star.
    static constexpr float kMaskEmpty = 0.075f;
    static constexpr float kMaskPerStar = 0.2542f;

    /// The button's own sprite (taken from its object when the component starts). Alpha 0.5
    /// while pressed, 1 released.
    eng::SpriteRenderer* m_SR = nullptr;
    /// Pressed: rotate mode was entered through it.
    bool selected = false;
    /// The meter's mask; its local y encodes the progress.
    eng::GameObject* m_Mask = nullptr;
    /// The lit look, shown while rotations are available.
    eng::GameObject* m_On = nullptr;
    /// The badge that offers a rotation for a rewarded video.
    eng::GameObject* m_ButtonVideo = nullptr;

    /// Takes the sprite renderer of its own object.
    void OnStart() override;
    /// Presses the button (nothing when already pressed): UseRotate, alpha 0.5, the readout
    /// (GameManager::ShowRotateCount). It counts nothing: the rules count a rotation spent.
    void OnClick();
    /// Releases the button (alpha back to 1).
    void OnDeselect();
    /// Moves the meter to `p` stars over 0.2 s.
    void UpdateProgress(int p);
    /// Empties the meter at once and hides the lit look and the highlight.
    void ResetProgress();
    /// The meter's fill 0..1 as the mask shows it now.
    float MeterFill() const;
};

}  // namespace qm
