/*
 * Replays the queued events in order into held state, which lasts across frames, and one-frame
 * flags, which are cleared first. A press and release queued together set both flags and leave the
 * pointer up.
 */
#include "engine/Input.h"

namespace eng {

std::vector<plat::InputEvent> Input::BeginFrame() {
    m_Down = m_Up = m_Back = false;
    m_Pressed.clear();
    std::vector<plat::InputEvent> events;
    events.swap(m_Queued);
    using K = plat::InputEvent::Kind;
    for (const auto& e : events) {
        switch (e.kind) {
            case K::PointerDown:
                m_Position = {e.x, e.y};
                // A second press while the pointer is held raises no new down flag.
                if (!m_Held) m_Down = true;
                m_Held = true;
                break;
            case K::PointerMove:
                m_Position = {e.x, e.y};
                break;
            case K::PointerUp:
                m_Position = {e.x, e.y};
                if (m_Held) m_Up = true;
                m_Held = false;
                break;
            case K::KeyDown:
                // Repeated key-down events for a held key do not count as new presses.
                if (!m_HeldKeys.count(e.key)) m_Pressed.insert(e.key);
                m_HeldKeys.insert(e.key);
                break;
            case K::KeyUp:
                m_HeldKeys.erase(e.key);
                if (e.key == "back" || e.key == "escape") m_Back = true;
                break;
            default:
                break;
        }
    }
    return events;
}

// Call it after BeginFrame, which would clear the release flag it sets.
void Input::ReleasePointer() {
    if (m_Held) {
        m_Held = false;
        m_Up = true;
    }
}

}  // namespace eng
