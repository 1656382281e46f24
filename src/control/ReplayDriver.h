#pragma once
// Plays a recorded game through the play screen, as the player played it: at each command's
// recorded game time the shape is pressed in its slot, dragged over its cell and let go (rotate
// mode, turns, the magic block, the rotation reward and the continue are applied as the game's
// own buttons apply them), and every move that has ended is checked against what the recording
// says it left. It stops at the first line that does not match, with the line and the difference.
#include <string>

#include "replay/Replay.h"

namespace qm {

class GameApp;
class Shape;

class ReplayDriver {
public:
    /// `app` must be started from the recording's header (see StartPrefs) and outlive the driver.
    /// `name` starts every message.
    ReplayDriver(GameApp& app, replay::Recording recording, std::string name);

    /// The store the app must start from: the header's counters, the start position as the
    /// saved game, the tutorial done.
    static nlohmann::json StartPrefs(const replay::Header& h);
    /// Puts the scene's random source where the recording's began (after the app's start).
    static void SeedScene(GameApp& app, const replay::Header& h);

    /// Call once before every frame: queues the next command's input when its time has come,
    /// and checks a move once it has ended.
    void BeforeFrame();
    bool Done() const { return m_Done; }
    bool Failed() const { return !m_Error.empty(); }
    /// The first difference ("replay.jsonl line 17: …"), or "" while all matches.
    const std::string& Error() const { return m_Error; }
    /// Commands played so far.
    int Played() const { return static_cast<int>(m_Next); }
    /// The score on the play screen.
    int Score() const;

private:
    enum class Step { Wait, Pressed, Lifting, Released, Landing, Continuing, Ending };
    bool Fail(const std::string& what);
    bool Ready() const;
    bool Check(const replay::Command& c);
    void Act(const replay::Command& c);
    void Pointer(int kind, float worldX, float worldY);
    Shape* SlotShape(int slot) const;
    double Elapsed() const;

    GameApp& m_App;
    replay::Recording m_Rec;
    std::string m_Name;
    std::size_t m_Next = 0;
    Step m_Step = Step::Wait;
    Shape* m_Shape = nullptr;  // the shape being dropped (compared, never used once it may be gone)
    float m_TargetX = 0, m_TargetY = 0;
    double m_Start = 0, m_StepSince = 0;
    bool m_Done = false;
    std::string m_Error;
};

}  // namespace qm
