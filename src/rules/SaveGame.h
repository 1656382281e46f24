#pragma once
// The game in progress as one record, stored as JSON text under "key_save_game".
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qm {

/// The saved game. JSON members, in this order: board, tray, rotateProgress, rotateCount, score;
/// then, only when some tray shape was turned or made a magic block, trayTurns and trayMagic
/// (absent means unturned and normal, so older records load unchanged).
struct SaveGame {
    /// One text per column x: the cell values of rows 0 … H − 1 joined by "-". A value is 0
    /// (empty), c (colour 1 … 9) or c + 100 (colour c with a star).
    std::vector<std::string> board;
    /// Per slot: −1 when its shape was placed, else its tray id (template index 0 … 99, or
    /// quest q's reward shape as q + 99).
    std::array<int, 3> tray{-1, -1, -1};
    int rotateProgress = 0;
    int rotateCount = 0;
    int score = 0;
    /// Clockwise quarter turns of each slot's shape, 0 … 3.
    std::array<int, 3> trayTurns{0, 0, 0};
    /// Each slot's shape has been made a magic block.
    std::array<bool, 3> trayMagic{false, false, false};

    /// The JSON text (compact, members in the order above).
    std::string ToJson() const;
};

/// A saved game read back and checked against the board and the templates: cells[x][y] is the
/// colour 0 … 9 and stars[x][y] whether the cell shows a star; counters already brought into
/// their ranges.
struct RestoredGame {
    SaveGame record;
    std::vector<std::vector<int>> cells;
    std::vector<std::vector<bool>> stars;
};

/// Encodes one board column: values joined by "-" (e.g. "3-105-0-0-0-0-0-0").
std::string EncodeColumn(const std::vector<int>& values);

/// Decodes and checks a stored text for a `width` × `height` board. `trayIdOk` says whether a
/// tray id names a template that exists (−1 is passed too: the placeholder needs entry 0). On
/// success fills `out` and returns true; otherwise returns false and puts a short reason into
/// `why` (when given). Never throws; any text is safe to pass. Rules: the five members must be
/// present with their types (integers within int range); exactly `width` columns of exactly
/// `height` values each, every value 0, 1 … 9 or 101 … 109 written in decimal digits (blanks
/// around a value are allowed); exactly three tray ids, each accepted by `trayIdOk`; optional
/// trayTurns (three integers, taken modulo 4) and trayMagic (three booleans); other members are
/// ignored. Out-of-range counters are clamped: rotateProgress to 0 … 5, rotateCount to
/// 0 … 999 999, score to 0 … 999 999 999.
bool DecodeSaveGame(const std::string& text, int width, int height, const std::function<bool(int)>& trayIdOk,
                    RestoredGame* out, std::string* why = nullptr);

}  // namespace qm
