#pragma once
// Plays a move through the automation interface the same way every time: the first tray shape
// that fits goes to the first cell it fits (columns outer, rows inner).
#include <functional>

#include <nlohmann/json.hpp>

namespace qmtest {

/// Sends one control request and answers its reply.
using ControlSend = std::function<nlohmann::json(const nlohmann::json&)>;

/// True when every present, unplaced tray shape has arrived in its slot.
inline bool TrayArrived(const nlohmann::json& state) {
    for (const nlohmann::json& t : state["tray"])
        if (t["present"].get<bool>() && !t["placed"].get<bool>() && !t["appear"].get<bool>()) return false;
    return true;
}

/// Drops the first shape that fits at the first cell it fits, then lets the next tray arrive
/// (half a second). False when the game takes no move now (over, a popup open, nothing fits)
/// or refused the drop.
inline bool DropFirstFit(const ControlSend& send) {
    using nlohmann::json;
    json st = send({{"cmd", "state"}});
    for (int wait = 0; wait < 3 && !TrayArrived(st); ++wait) {
        send({{"cmd", "advance"}, {"seconds", 0.5}});
        st = send({{"cmd", "state"}});
    }
    if (!st["playing"].get<bool>() || !st["popups"].empty()) return false;
    const json& cells = st["board"]["cells"];
    const int w = st["board"]["width"], h = st["board"]["height"];
    for (int k = 0; k < 3; ++k) {
        const json& t = st["tray"][static_cast<std::size_t>(k)];
        if (!t["present"].get<bool>() || t["placed"].get<bool>() || !t["appear"].get<bool>()) continue;
        const int x0 = t["blocks"][0]["x"], y0 = t["blocks"][0]["y"];
        for (int c = 0; c < w; ++c)
            for (int r = 0; r < h; ++r) {
                bool fits = true;
                for (const json& b : t["blocks"]) {
                    const int x = c + b["x"].get<int>() - x0, y = r + b["y"].get<int>() - y0;
                    fits = fits && x >= 0 && x < w && y >= 0 && y < h &&
                           cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]["value"] == 0;
                }
                if (!fits) continue;
                const json a = send({{"cmd", "drop"}, {"slot", k}, {"col", c}, {"row", r}});
                send({{"cmd", "advance"}, {"seconds", 0.5}});
                return a.value("placed", false);
            }
    }
    return false;
}

}  // namespace qmtest
