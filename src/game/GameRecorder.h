#pragma once
// Every game the player plays, kept as a recording: the position it starts from, then each
// command (place, rotate mode, rotate, magic block, rotation reward, continue) with its game time
// and, once a move has ended, the board, tray and score it left. The last 20 games are kept in
// the data folder's replays/ folder, oldest removed. A recording that cannot be written is
// given up quietly (one log line): play and the saved game never wait for it or depend on it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "replay/Replay.h"

namespace qm {

/// One instance in the play scene (the scene builder adds it). The game controller and the board
/// call the hooks where the player's commands are applied. Main thread.
class GameRecorder : public eng::Component {
public:
    /// Recordings kept in the folder.
    static constexpr int kKept = 20;
    /// The folder under the data folder, and its list of recordings (oldest first).
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kIndex = "index.json";

    GameRecorder();
    ~GameRecorder() override;
    /// The registered instance or null.
    static GameRecorder* Registered();

    /// The game's version, written into every header (scene).
    std::string m_Build;
    /// The run's seed, written into every header beside the random source's state (scene).
    std::uint64_t m_Seed = 1;
    /// False: nothing is recorded (a replay being played, tests that ask so) (scene).
    bool m_Enabled = true;

    void OnSceneStart() override;
    /// Pausing or losing focus writes what there is of the game so far.
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;

    // ---- Hooks ----------------------------------------------------------------------------------
    /// A game begins with its tray on the board (a fresh one, a restored one, a new game after
    /// the last); a recording still open is closed first as "stopped".
    void BeginGame();
    /// Slot `slot`'s shape was dropped with its first block on (col, row).
    void Place(int slot, int col, int row);
    void RotateMode();
    void Rotate(int slot);
    void Magic(int slot);
    void RotateReward();
    /// The answer to the continue offer.
    void Continue(bool accepted);
    /// Quest `quest`'s reward shape switched on or off (dealing draws it from then on, or not).
    void QuestShape(int quest, bool on);
    /// The end of a move's turn (the board's decision made): the oldest place or continue still
    /// waiting gets the board, tray and score as they are now.
    void MoveEnded();
    /// The game is over (its result is shown): the recording is closed and written.
    void GameOver();
    /// Writes the open recording as it stands (the app's quit, a pause).
    void Flush();

    /// The play screen's state as a recording holds it.
    static replay::After SceneAfter();
    /// The open recording as text ("" when none is open).
    std::string Text() const;
    /// The path of the open (or last) recording, "" before the first.
    const std::string& Path() const { return m_Path; }
    /// True while a game is being recorded.
    bool Recording() const { return m_Open; }

private:
    double Now() const;
    void Add(replay::Command c);
    void Close(const std::string& why);
    bool Write();
    replay::Header m_Header;
    std::vector<replay::Command> m_Commands;
    std::size_t m_Waiting = 0;  // the first command that may still wait for its move's end
    bool m_Open = false;
    bool m_Listed = false;      // the open recording is in the index
    bool m_WarnedOnce = false;
    double m_Start = 0;
    std::string m_Path;
    std::string m_OverSave;     // the position when the game last stopped taking moves
};

}  // namespace qm
