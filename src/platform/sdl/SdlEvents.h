#pragma once
// SDL's event queue translated into the game's input events, in output pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/InputEvent.h"

union SDL_Event;

namespace plat::sdl {

class SdlVideo;

/// Drains SDL's event queue into plat::InputEvent values. The left mouse button and the first
/// finger on a touch screen are the primary pointer (mouse events that SDL makes up from touches
/// are dropped, so a tap is one press); positions are scaled from window coordinates to output
/// pixels for HiDPI screens.
class SdlEvents {
public:
    /// Window size (screen coordinates) and output size (pixels) at the time of an event.
    struct Geometry {
        int windowWidth = 0, windowHeight = 0;
        int outputWidth = 0, outputHeight = 0;
    };

    /// Reads the geometry from `video`, which must outlive this object; an exposed window makes
    /// `video` send its whole screen at the next present.
    explicit SdlEvents(SdlVideo& video);
    /// Reads the geometry from `geometry` (any host; tests).
    explicit SdlEvents(std::function<Geometry()> geometry);

    /// Every pending SDL event, translated, in order. Never blocks.
    std::vector<InputEvent> Poll();
    /// Translates one SDL event, appending 0 or more events to `out`. Events that matter to
    /// nothing (key repeats, right button, other fingers...) append nothing.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

private:
    void Pointer(InputEvent::Kind kind, float x, float y, bool normalised, std::vector<InputEvent>& out);

    std::function<Geometry()> m_Geometry;
    std::function<void()> m_Exposed;
    std::function<void()> m_TargetsLost;  // the kept frame of a GPU screen may be gone
    bool m_FingerDown = false;
    std::int64_t m_Finger = 0;
    bool m_Minimized = false;
};

}  // namespace plat::sdl
