#pragma once
// The hint: when the player has not moved for ten seconds of play, the best first placement of
// the tray (as the move search finds it, a few first placements a frame so no frame waits)
// glows softly on the board, and its shape pulses once in its slot. Never in the tutorial, in
// rotate mode or under a popup; gone at the first touch or key. The "Hints" setting turns it off.
#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "search/MoveSearch.h"

namespace eng {
class Image;
}

namespace qm {

class Shape;

/// Registered() is the hint of the current scene, or null.
class MoveHint : public eng::Component, public eng::SceneSingleton<MoveHint> {
public:
    /// Idle play before the search starts, in seconds of game time.
    static constexpr float kIdleSeconds = 10.f;
    /// The search's share of a frame: first placements, and boards looked at (some 20 000
    /// boards are a few tenths of a millisecond).
    static constexpr int kSlicesPerFrame = 64;
    static constexpr long kWorkPerFrame = 20000;
    /// The shape's one pulse in its slot, and how much larger it grows at its height.
    static constexpr float kPulseSeconds = 0.6f, kPulseGrowth = 0.18f;
    /// The glow's breath: its period in seconds and its alpha range.
    static constexpr float kGlowPeriod = 1.6f, kGlowMinAlpha = 0.30f, kGlowMaxAlpha = 0.70f;

    /// The stored setting: 1 (the default) shows the hint, 0 never.
    static constexpr const char* kSettingKey = "key_setting_hints";
    /// The settings toggle's pictures, on and off (set by the scene builder).
    eng::SpriteRef m_IconOn, m_IconOff;
    /// The glow's tint (its alpha breathes).
    eng::Color m_GlowColor{1.f, 0.93f, 0.62f, 1.f};

    void OnSceneStart() override;
    void OnFrame() override;

    /// The "Hints" setting (stored; on unless switched off).
    bool Enabled() const;
    /// Flips the setting and shows its picture on `img` (may be null).
    void ToggleSetting(eng::Image* img);
    /// Shows the setting's picture on `img` (may be null).
    void ShowIcon(eng::Image* img) const;

    /// True while the hint glows on the board.
    bool Shown() const { return m_Shown; }
    /// True while the search for a hint runs.
    bool Searching() const { return m_Searching; }
    /// The slot and the cells of the shown hint (-1 and 0 when none).
    int Slot() const { return m_Shown ? m_Slot : -1; }
    search::Mask Cells() const { return m_Shown ? m_Cells : 0; }
    /// Seconds of idle play counted towards the hint.
    float IdleSeconds() const { return m_Idle; }
    /// Takes the hint away and starts the idle count again.
    void Hide();

private:
    /// Whether a hint may be shown now: playing, no tutorial, no rotate mode, no popup, nothing
    /// held, the tray arrived, the setting on.
    bool Allowed() const;
    /// The board and the tray as the search sees them, and a key that changes with any move.
    std::uint64_t Snapshot(search::Mask& taken, std::array<search::Piece, 3>& tray) const;
    void Show(const search::Plan& plan);
    void Animate(float dt);

    float m_Idle = 0;
    bool m_Searching = false, m_Shown = false, m_NothingFits = false;
    search::MoveSearch m_Search;
    std::array<search::Piece, 3> m_Tray{};
    std::uint64_t m_Key = 0;
    search::Mask m_Cells = 0;
    int m_Slot = -1;
    Shape* m_PulseShape = nullptr;
    float m_PulseTime = 0, m_GlowTime = 0;
};

}  // namespace qm
