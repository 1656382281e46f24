#pragma once
// The top-level UI controller: opens and closes popups by name, quits, shares.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Sequence.h"
#include "game/PopupName.h"

namespace eng {
class GameObject;
class Text;
}

namespace qm {

class UICanvas;

/// One instance, reached through Instance(): the one registered when the scene started; when none
/// has, a bare one made on a new object of the current scene (it belongs to that scene).
/// Registered() never makes one. Every part of the game opens and closes popups only through
/// ShowPopup and HidePopup, by name; they go to the current canvas (the play screen's).
class UIManager : public eng::Component, public eng::SceneSingleton<UIManager, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "UIManager";
    UIManager();

    /// The kind of the current screen (copied from its canvas).
    UIState m_UIState = UIState::Play;
    /// The canvas that receives ShowPopup and HidePopup (set by the canvas's Init); may be null.
    UICanvas* m_CurrentCanvas = nullptr;

    /// Registers the instance, then starts the social SDK.
    void OnSceneStart() override;

    /// Opens a popup of the current canvas by name (nothing without a canvas).
    void ShowPopup(PopupName popupName);
    /// Closes a popup of the current canvas by name (nothing without a canvas).
    void HidePopup(PopupName popupName);
    /// Asks the app to quit through onQuit (an orderly quit: the app flushes the preference store).
    void ExitGame();
    /// How the app is asked to quit; set by the app that owns the scene (nothing when unset).
    std::function<void()> onQuit;
    /// Starts the share sequence coOnShare (a running one is restarted).
    void OnShare();

    /// The text shared with the screenshot for a score: "Wow! I've just <score> in Quillmere - Fernglow!".
    static std::string ShareText(int score);
    /// The data-folder file the screenshot is written to ("<data dir>/Screenshot.png").
    std::string ScreenshotPath() const;

    /// The short on-screen note of the desktop share (an object under a canvas, hidden while
    /// idle) and its text; set by the scene builder, may stay null (then no note is shown).
    eng::GameObject* m_ShareNote = nullptr;
    eng::Text* m_ShareNoteText = nullptr;
    /// How long the note stays, seconds.
    float m_ShareNoteSeconds = 3.0f;

private:
    eng::Sequence coOnShare();
    eng::Sequence coShowShareNote(std::string text);
};

}  // namespace qm
