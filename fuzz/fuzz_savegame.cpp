// Fuzzes the saved-game decoder with arbitrary stored texts. The decoder must never crash,
// never throw, and whatever it accepts must come back unchanged when written again and read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/SaveGame.h"

namespace {

// Tray ids the play scene has: entry 0 … 30 of the normal templates, quests 1 … 22.
bool TrayIdOk(int t) { return (t >= -1 && t <= 30) || (t >= 100 && t <= 121); }

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [w, h] : {std::pair{8, 8}, std::pair{6, 7}}) {
        qm::RestoredGame r;
        std::string why;
        if (!qm::DecodeSaveGame(text, w, h, TrayIdOk, &r, &why)) {
            Check(!why.empty());
            continue;
        }
        Check(static_cast<int>(r.cells.size()) == w);
        // Written again from the decoded cells and read back: the same game.
        qm::SaveGame g = r.record;
        g.board.clear();
        for (int x = 0; x < w; ++x) {
            std::vector<int> col;
            for (int y = 0; y < h; ++y) {
                const int c = r.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                Check(c >= 0 && c <= 9);
                const bool star = r.stars[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                Check(!star || c > 0);
                col.push_back(c + (star ? 100 : 0));
            }
            g.board.push_back(qm::EncodeColumn(col));
        }
        Check(g.rotateProgress >= 0 && g.rotateProgress <= 5);
        qm::RestoredGame again;
        Check(qm::DecodeSaveGame(g.ToJson(), w, h, TrayIdOk, &again));
        Check(again.cells == r.cells && again.stars == r.stars);
        Check(again.record.tray == g.tray && again.record.trayTurns == g.trayTurns && again.record.trayMagic == g.trayMagic);
        Check(again.record.score == g.score && again.record.rotateCount == g.rotateCount && again.record.rotateProgress == g.rotateProgress);
    }
    return 0;
}
