#pragma once
// The automation interface: one JSON request per line in, one JSON answer per line out.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/WallClock.h"
#include "scene/GameApp.h"

namespace qm {

/// Drives a GameApp from JSON lines. Time moves only when a command says so: each frame is
/// exactly 1/60 s of game time and of wall time. Every answer is one JSON object with `ok` and
/// the `frame` it ended on. Bad input gets ok:false naming the problem; the game keeps running.
class ControlSession {
public:
    using Json = nlohmann::json;
    /// A subsystem's command: gets the request, answers with the fields to add (ok included).
    using Handler = std::function<Json(ControlSession&, const Json& request)>;
    /// A subsystem's share of `state`: adds its fields to the answer.
    using StatePart = std::function<void(ControlSession&, Json& state)>;

    static constexpr double kFrameSeconds = 1.0 / 60.0;

    /// `clock` is the virtual wall clock the app installed (may be null: clock commands fail).
    ControlSession(GameApp& app, plat::VirtualWallClock* clock);

    /// Handles one line and returns the answer line (no trailing newline).
    std::string HandleLine(const std::string& line);
    /// Handles one parsed request.
    Json Handle(const Json& request);
    /// True after `quit`.
    bool QuitRequested() const { return m_Quit || m_App.QuitRequested(); }

    /// Adds or replaces a command (subsystems register theirs: "drop", "ads").
    void RegisterCommand(const std::string& name, Handler h) { m_Commands[name] = std::move(h); }
    /// Adds a part of the `state` answer.
    void AddStatePart(StatePart p) { m_StateParts.push_back(std::move(p)); }
    /// Called by `resize` before the frame runs, to resize the output; false refuses.
    std::function<bool(int, int)> onResize;
    /// Called around every frame the session runs (the frame benchmark times them).
    std::function<void()> onFrameStart, onFrameEnd;

    /// Runs one frame (advancing the virtual wall clock with it) and draws when needed.
    void RunFrame();
    /// Runs frames until `done` is true (checked after each) or `maxFrames` ran; true when done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    /// Queues a pointer event at screen pixels for the next frame.
    void QueuePointer(plat::InputEvent::Kind kind, float x, float y);
    GameApp& app() { return m_App; }

    /// Answer helpers.
    static Json Error(const std::string& message);

private:
    Json State();
    Json Buttons();
    Json CmdPointer(const Json& r);
    Json CmdAdvance(const Json& r);
    Json CmdKey(const Json& r);
    Json CmdResize(const Json& r);
    Json CmdFocusPause(const Json& r, bool focus);
    Json CmdClick(const Json& r);
    Json CmdScreenshot(const Json& r);
    Json CmdClock(const Json& r);

    GameApp& m_App;
    plat::VirtualWallClock* m_Clock;
    std::map<std::string, Handler> m_Commands;
    std::vector<StatePart> m_StateParts;
    bool m_Quit = false;
};

/// Registers every subsystem's commands and state parts (control/Register*.cpp).
void RegisterGameplayControl(ControlSession& s);
void RegisterInterfaceControl(ControlSession& s);
void RegisterQuestControl(ControlSession& s);
void RegisterAudioControl(ControlSession& s);
void RegisterAdsControl(ControlSession& s);
void RegisterStatsControl(ControlSession& s);
void RegisterDailyControl(ControlSession& s);

}  // namespace qm
