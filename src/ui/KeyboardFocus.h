#pragma once
// Keyboard focus in popups: Tab walks the buttons of the top popup, Enter presses the focused one.
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace eng {
class Button;
class GameObject;
class Image;
}

namespace qm {

class UIPopup;

/// One per play scene. While a popup is open, "tab" moves the focus to the next button of the top
/// popup that a press could reach (top to bottom, then left to right, wrapping round) and
/// "enter" clicks the focused button as a pointer click would. The focused button wears a frame
/// in the suggestion-frame look (breathing between 60 % and 100 % alpha every 1.2 s). A popup
/// that opens or closes clears the focus; pointer play is not touched. "s" opens the statistics
/// (during play, over the pause popup or over the result).
class KeyboardFocus : public eng::Component {
public:
    /// The frame's picture, a nine-sliced rounded outline (border `frameBorder` sprite pixels);
    /// set by the scene builder. Without one the frame is a flat tint.
    eng::SpriteRef frameSprite;
    float frameBorder = 0;
    /// How far the frame stands out round the button, canvas units.
    float margin = 14;

    void OnFrame() override;
    void OnLateFrame() override;
    /// The focused button, or null.
    eng::Button* Focused() const { return m_Focused; }

private:
    UIPopup* TopPopup() const;
    void OpenStats();
    void Focus(eng::Button* b);
    bool Reachable(eng::Button* b) const;
    UIPopup* m_Popup = nullptr;
    eng::Button* m_Focused = nullptr;
    eng::GameObject* m_Frame = nullptr;
    eng::Image* m_FrameImage = nullptr;
    double m_Phase = 0;
};

}  // namespace qm
