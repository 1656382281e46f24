#pragma once
// One popup panel of a screen: shown and hidden by its canvas, animated by "Show" and "Hide".
#include "engine/Animator.h"
#include "engine/Component.h"
#include "game/PopupName.h"

namespace eng {
class GameObject;
}

namespace qm {

/// Sits on the root object of a popup (a direct child of its screen's canvas). Its canvas opens
/// and closes it by name; while shown it watches its animation controller and closes itself for
/// good once the controller's state is "End".
class UIPopup : public eng::Component {
public:
    /// Which popup this is.
    PopupName m_PopUpName = PopupName::PopupSetting;
    /// The animation controller of the same object, or null (then it opens and closes at once).
    eng::Animator* m_Anim = nullptr;

    /// The rounded panel under the root (its children are the popup's title, buttons, content);
    /// null for a popup built without one. Set by the scene builder.
    eng::GameObject* m_Panel = nullptr;
    /// The area of the panel where a popup's own content goes (builders of other screens add
    /// their widgets here); null when the popup has none. Set by the scene builder.
    eng::GameObject* m_Content = nullptr;

    /// Takes the animation controller of its own object.
    void OnSceneStart() override;
    /// Shows the object and fires "Show" (not for PopupMainMenu). Called only by UICanvas.
    void OnShow();
    /// Fires "Hide" and lets the animation end the popup, or hides it at once when it has no
    /// working controller (and always for PopupMainMenu). Called only by UICanvas.
    void OnHide();
    /// The end-of-hide check: once the controller is in "End", the popup leaves the list of
    /// open popups of PlayScene and its object is hidden. Runs after the animators advanced.
    void OnLateFrame() override;

    /// State names of the popup animation as the builder declares them.
    static constexpr const char* kStateEnd = "End";
    static constexpr const char* kTriggerShow = "Show";
    static constexpr const char* kTriggerHide = "Hide";

private:
    // A "Show" was fired while the controller still sat in "End" and has not been applied yet.
    bool m_ShowPending = false;
};

}  // namespace qm
