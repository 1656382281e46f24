#pragma once
// What a button of the interface does: one component per button, one dispatch for all.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/ButtonName.h"

namespace eng {
class Button;
class Image;
}

namespace qm {

/// Sits beside an eng::Button. When it starts it binds OnClick to the button's click and gives
/// the three setting toggles (sound, music, vibrate) their first icon from the stored settings.
/// The button is found by the automation interface under ButtonNameText(m_ButtonName).
class UIButton : public eng::Component {
public:
    /// What the button does.
    ButtonName m_ButtonName = ButtonName::ButtonStart;
    /// The image the button draws (its icon); when null, the image of its own object.
    eng::Image* m_Image = nullptr;

    /// The app's identifier, from which the store page link is formed.
    static constexpr const char* kAppIdentifier = "com.fernglow.quillmere";
    /// The store page of the app: "market://details?id=" followed by the identifier.
    static std::string StoreLink();

    /// Names the button for the automation interface (unless a name is set already).
    void OnSceneStart() override;
    /// Binds OnClick and sets the first icon of the setting toggles.
    void OnStart() override;
    /// The button's action: the click sound, then what m_ButtonName says.
    void OnClick();
    /// The pressed look: the button's own image 6 % darker while it is held.
    void OnFrame() override;

    /// The button component of the same object (null when there is none).
    eng::Button* button() const;
    /// m_Image, or the image of the same object.
    eng::Image* TargetImage() const;

private:
    void OpenStorePage();
    bool m_Bound = false;
    bool m_ShownPressed = false;
    eng::Color m_RestColor{1, 1, 1, 1};
};

}  // namespace qm
