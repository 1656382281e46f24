#pragma once
// The whole game as the platform loop sees it: build once, then Tick() a frame at a time.
#include <functional>
#include <memory>
#include <string>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "platform/Services.h"
#include "scene/SceneContext.h"

namespace qm {

/// Start-up choices of the app.
struct GameOptions {
    std::uint64_t seed = 1;
    /// When true, frames are not drawn (autoplay); screenshots still draw.
    bool skipDrawing = false;
    /// When true, the first screen's large pictures are drawn on a worker thread while the
    /// scene is built, and the effects' pictures once the first frame is drawn (the desktop
    /// app, whose first frame follows at once).
    bool drawAhead = false;
    /// When true, the preference store writes its file on a thread of its own, so no frame
    /// waits for the disk (the desktop app, over the real disk); a pause and Quit() wait for it.
    bool backgroundSaves = false;
    /// Seconds of a monotonic clock for the store's syncs, at most one every kSyncSeconds while
    /// changes come (the platform's real clock: a power cut happens in real time). Empty: the
    /// game's own unscaled time, so a run in virtual time syncs at the same frames every time.
    std::function<double()> syncClock;
    /// When true, every game is recorded into the data folder's replays/ (the last 20 kept).
    bool recordGames = true;
    /// The game's version, written into each recording.
    std::string build;
    /// The build's own mark (changes with every build): when set, the first screen's big
    /// pictures are kept in the data folder and a start of the same build at the same size takes
    /// them from there instead of painting them. Empty: everything is painted at every start.
    std::string artVersion;
};

/// At most one sync of the store to the disk this often while playing (pause, focus loss and
/// quit sync at once).
constexpr double kSyncSeconds = 5.0;

/// Owns the preference store, the runtime and the play scene. The platform's loop drives it:
/// Queue() input between frames, Tick() one frame, DrawIfNeeded(). It never blocks and reads no
/// clock: the caller passes each frame's seconds.
class GameApp {
public:
    /// Services must outlive the app; the data folder comes from services.files().
    GameApp(plat::Services& services, GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Loads the preferences, builds the scene and starts it (scene start and start of play).
    void Start();
    /// Queues an input or window event for the next frame. A pause also flushes the store.
    void Queue(const plat::InputEvent& e);
    /// Runs one frame of `seconds`.
    void Tick(double seconds);
    /// Draws and presents when something visible changed (or `force`); true when it drew.
    bool DrawIfNeeded(bool force = false);
    /// Draws the current frame and returns it.
    plat::Bitmap Capture();
    /// Orderly end: flushes the preference store to disk (fsync).
    void Quit();
    /// True once the game asked to quit (the quit popup's button).
    bool QuitRequested() const { return m_QuitRequested; }
    void RequestQuit() { m_QuitRequested = true; }

    eng::Scene& scene() { return *m_Scene; }
    eng::Runtime& runtime() { return *m_Runtime; }
    eng::Prefs& prefs() { return *m_Prefs; }
    plat::Services& services() { return m_Services; }
    SceneContext& context() { return *m_Context; }
    /// Frames run since start-up ended.
    long Frame() const { return m_Frames; }


private:
    plat::Services& m_Services;
    GameOptions m_Options;
    std::unique_ptr<eng::Prefs> m_Prefs;
    std::unique_ptr<eng::Runtime> m_Runtime;
    std::unique_ptr<eng::Scene> m_Scene;
    std::unique_ptr<SceneContext> m_Context;
    long m_Frames = 0;
    bool m_QuitRequested = false;
    bool m_EffectsAhead = false;  // the effects' pictures have been handed to a worker
    bool m_EffectsUp = false;     // and all of them uploaded
};

}  // namespace qm
