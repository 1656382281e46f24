#pragma once
// What the scene builders share while they assemble the play scene.
#include <memory>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace qm {

class GameArt;

/// Handed to every subsystem's builder in turn. The camera, the world root and the play canvas
/// exist before the first builder runs; builders add their objects under them.
struct SceneContext {
    eng::Scene& scene;
    eng::Runtime& runtime;
    eng::Camera* camera = nullptr;         ///< orthographic size 5, at the origin
    eng::GameObject* worldRoot = nullptr;  ///< parent of world-space objects (board, tray, effects)
    eng::Canvas* playCanvas = nullptr;     ///< the play screen's canvas (1080 × 1920 reference)
    eng::GameObject* playCanvasObject = nullptr;
    /// Pixels per world unit the art is drawn at (the screen's own, so sprites are crisp).
    float artPixelsPerUnit = 96;
    /// The play screen's pictures at artPixelsPerUnit, when made before the builders run (the
    /// gameplay builder makes them itself when null).
    std::shared_ptr<GameArt> art{};
};

}  // namespace qm
