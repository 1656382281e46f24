#pragma once
// The play screen's canvas: one instance, reached through Instance().
#include "engine/SceneSingleton.h"
#include "ui/UICanvas.h"

namespace eng {
class GameObject;
}

namespace qm {

class GameManager;
class PanelGetBlock;
class PanelQuit;

/// The UICanvas of the play screen. It lives on the play canvas's object (SceneContext's
/// playCanvasObject), whose direct children are the fifteen popups. While m_ListPopupOpening is
/// not empty the board takes no pointer input.
///
/// Builders that run after the interface's (quests, gameplay) reach it before the scene starts
/// with `ctx.playCanvasObject->GetComponent<PlayScene>()` and add their widgets to a popup with
/// PopupContent(name); once the scene has started, Instance() and GetPopup() serve as well.
/// Instance() is the one registered when the scene started; when none has, a bare one made on a
/// new object of the current scene (it belongs to that scene). Registered() never makes one.
class PlayScene : public UICanvas, public eng::SceneSingleton<PlayScene, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "PlayScene";
    PlayScene();

    /// The game controller, taken when the component starts.
    GameManager* m_GM = nullptr;
    /// The panel of PopupGetBlock, set by the quest panel's builder; filled before it opens.
    PanelGetBlock* m_PanelGetBlock = nullptr;
    /// The quit popup's panel.
    PanelQuit* m_PanelQuit = nullptr;

    /// Registers the instance.
    void OnSceneStart() override;
    /// Init(), then takes the game controller.
    void OnStart() override;

    /// The popup of that name among the direct children of the canvas object (works before the
    /// scene starts, unlike GetPopup), or null.
    UIPopup* FindPopup(PopupName popupName) const;
    /// The content area of a popup (see UIPopup::m_Content), or null.
    eng::GameObject* PopupContent(PopupName popupName) const;
    /// The rounded panel of a popup (see UIPopup::m_Panel), or null.
    eng::GameObject* PopupPanel(PopupName popupName) const;
};

}  // namespace qm
