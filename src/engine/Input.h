#pragma once
// The primary pointer, the back key and the keyboard as the game reads them each frame.
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/InputEvent.h"

namespace eng {

/// Per-frame input state. The loop queues platform events between frames; BeginFrame applies
/// them, so "went down this frame" flags last exactly one frame. Positions are output pixels,
/// origin top-left.
class Input {
public:
    /// Queues an event for the next frame.
    void Queue(const plat::InputEvent& e) { m_Queued.push_back(e); }
    /// Applies the queued events and returns them (the scene routes focus, pause and resize).
    std::vector<plat::InputEvent> BeginFrame();

    /// The pointer went down during this frame.
    bool PointerDown() const { return m_Down; }
    /// The pointer went up during this frame.
    bool PointerUp() const { return m_Up; }
    /// The pointer is held.
    bool PointerHeld() const { return m_Held; }
    /// The pointer's last position in output pixels.
    Vec2 PointerPosition() const { return m_Position; }
    /// The back key (Escape, Android Back) was released this frame.
    bool BackKeyUp() const { return m_Back; }
    /// `key` was pressed this frame (names as in plat::InputEvent).
    bool KeyPressed(const std::string& key) const { return m_Pressed.count(key) > 0; }
    /// True when any key went down this frame.
    bool AnyKeyPressed() const { return !m_Pressed.empty(); }
    /// `key` is held.
    bool KeyHeld(const std::string& key) const { return m_HeldKeys.count(key) > 0; }
    /// Marks the back key as handled for this frame (a canvas that acted on it).
    void ConsumeBackKey() { m_Back = false; }
    /// Marks this frame's press and release as handled (a full-screen layer took them):
    /// PointerDown() and PointerUp() read false for the rest of the frame; PointerHeld() is kept.
    void ConsumePointer() { m_Down = m_Up = false; }
    /// Forces a release this frame at the current position (used when focus returns mid-drag).
    void ReleasePointer();

private:
    std::vector<plat::InputEvent> m_Queued;
    bool m_Down = false, m_Up = false, m_Held = false, m_Back = false;
    Vec2 m_Position;
    std::set<std::string> m_Pressed, m_HeldKeys;
};

}  // namespace eng
