#pragma once
// Fits the play screen, laid out for a 16:9 portrait screen, to taller screens.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Camera;
class Canvas;
class GameObject;
}

namespace qm {

/// Sits on the camera's object. When the scene starts it looks at the screen's aspect ratio
/// r = height / width: up to 1.8 nothing changes; above it the camera sees more height (the
/// visible width stays that of 16:9) and the background grows. The board stays in the middle,
/// so the spare height is shared between its two sides: above it the top bar keeps to the top
/// of the screen (from 2.01 on it comes down a little, clear of a notch); below it the tray moves
/// down by half the growth, so the gap to the board and the margin under the tray share that
/// side's spare. On any screen the top bar is scaled down to lie inside the game's column (the
/// 16:9 strip the world is laid out in) when the screen is wider. The fields are set by the
/// scene builders; one left unset is looked up when the scene starts by its object's name
/// ("Background", "BlockTray", "TopBar", "Board"), and one not found is skipped.
class CameraScaler : public eng::Component {
public:
    /// The background picture (scaled).
    eng::GameObject* m_Background = nullptr;
    /// The scaler of the main UI canvas and of the in-game one (both set to match the width).
    eng::Canvas* m_Canvas = nullptr;
    eng::Canvas* m_CanvasIngame = nullptr;
    /// The tray of shapes, the bar at the top of the play screen and the board (moved down).
    eng::GameObject* m_BlockTray = nullptr;
    eng::GameObject* m_TopBar = nullptr;
    eng::GameObject* m_Board = nullptr;

    /// The background's scale on a 16:9 screen; taller screens get (b·k, b·k, b).
    static constexpr float kBackgroundScale = 1.95375f;
    /// The aspect ratio the layout is made for (16:9).
    static constexpr float kLayoutRatio = 1.7777778f;
    /// How far the top bar moves down on the tallest screens, in canvas units (reference pixels).
    static constexpr float kTopBarShift = 100.f;

    /// Finds the unset parts by name, then fits the screen as it is when the scene starts.
    void OnSceneStart() override;
    /// Fits the authored layout to a screen of `width` × `height` pixels. The layout as authored
    /// is remembered at the first fitting, so fitting again (a resized window) starts from it
    /// rather than adding up. Sizes of 0 or less change nothing.
    void Fit(int width, int height);

private:
    struct Authored {
        bool taken = false;
        float size = 5;
        eng::Vec3 background{1, 1, 1};
        float canvasMatch = 0, canvasIngameMatch = 0;
        float trayY = 0, topBarY = 0, boardY = 0;
        eng::Vec3 topBarScale{1, 1, 1};
    };
    void Restore();
    void FitTopBarToColumn(int width, int height);
    Authored m_Authored;
};

}  // namespace qm
