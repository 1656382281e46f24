/*
 * Turns SDL's queued events into the game's input events. Poll hands each event to Translate,
 * which appends what it yields to one list, so the order of arrival is kept. The tracked finger
 * and the minimised flag live on between calls, so a release or a restore is judged by the events
 * before it. Sizes are fetched through a callback while an event is translated, not stored, so
 * positions follow the window's current size.
 */
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "platform/sdl/SdlVideo.h"

namespace plat::sdl {
namespace {

// The game's name for a key, or nullptr for keys it does not use.
const char* KeyName(const SDL_Keysym& key) {
    // Tested before the key code, so this physical key gives "back" whatever code the keyboard
    // layout assigns to it.
    if (key.scancode == SDL_SCANCODE_AC_BACK) return "back";
    switch (key.sym) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_AC_BACK: return "back";
        case SDLK_1: case SDLK_KP_1: return "1";
        case SDLK_2: case SDLK_KP_2: return "2";
        case SDLK_3: case SDLK_KP_3: return "3";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "enter";
        case SDLK_SPACE: return "space";
        case SDLK_r: return "r";
        case SDLK_s: return "s";
        case SDLK_TAB: return "tab";
        default: return nullptr;
    }
}

// For the two-state kinds: with Pause, true means pausing and false resuming; with Focus, true
// means gained.
InputEvent Flag(InputEvent::Kind kind, bool flag) {
    InputEvent e;
    e.kind = kind;
    e.flag = flag;
    return e;
}

}  // namespace

SdlEvents::SdlEvents(SdlVideo& video)
    : m_Geometry([&video] {
          Geometry g;
          video.WindowSize(g.windowWidth, g.windowHeight);
          g.outputWidth = video.OutputWidth();
          g.outputHeight = video.OutputHeight();
          return g;
      }),
      m_Exposed([&video] { video.InvalidateScreen(); }),
      m_TargetsLost([&video] { video.InvalidateScreen(true); }) {}

// Leaves m_Exposed and m_TargetsLost empty, which is why Translate tests each before calling it:
// calling an empty std::function throws.
SdlEvents::SdlEvents(std::function<Geometry()> geometry) : m_Geometry(std::move(geometry)) {}

// SDL_PollEvent also gathers new events from the system, so this must run on the thread that set
// up SDL video.
std::vector<InputEvent> SdlEvents::Poll() {
    std::vector<InputEvent> out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, out);
    return out;
}

// Finger positions arrive as fractions of the window (normalised), mouse positions in window
// coordinates. With a window 800 wide and an output 1600 wide, a finger at 0.25 gives 400 and a
// mouse at 100 gives 200.
void SdlEvents::Pointer(InputEvent::Kind kind, float x, float y, bool normalised, std::vector<InputEvent>& out) {
    const Geometry g = m_Geometry();
    InputEvent e;
    e.kind = kind;
    if (normalised) {
        e.x = x * static_cast<float>(g.outputWidth);
        e.y = y * static_cast<float>(g.outputHeight);
    } else {
        // A width or height of 0 would divide by zero, so that axis then passes through unscaled.
        e.x = g.windowWidth > 0 ? x * static_cast<float>(g.outputWidth) / static_cast<float>(g.windowWidth) : x;
        e.y = g.windowHeight > 0 ? y * static_cast<float>(g.outputHeight) / static_cast<float>(g.windowHeight) : y;
    }
    out.push_back(e);
}

void SdlEvents::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The button test covers releases too: letting go of the right button must not end a
            // press of the left one.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            Pointer(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                    static_cast<float>(event.button.x), static_cast<float>(event.button.y), false, out);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Pointer(InputEvent::Kind::PointerMove, static_cast<float>(event.motion.x),
                    static_cast<float>(event.motion.y), false, out);
            return;
        case SDL_FINGERDOWN:
            // A second finger does not take over when the first lifts: its moves stay ignored, and
            // the next new touch becomes the pointer.
            if (m_FingerDown) return;  // only the first finger points
            m_FingerDown = true;
            m_Finger = event.tfinger.fingerId;
            Pointer(InputEvent::Kind::PointerDown, event.tfinger.x, event.tfinger.y, true, out);
            return;
        case SDL_FINGERMOTION:
            if (!m_FingerDown || event.tfinger.fingerId != m_Finger) return;
            Pointer(InputEvent::Kind::PointerMove, event.tfinger.x, event.tfinger.y, true, out);
            return;
        case SDL_FINGERUP:
            if (!m_FingerDown || event.tfinger.fingerId != m_Finger) return;
            m_FingerDown = false;
            Pointer(InputEvent::Kind::PointerUp, event.tfinger.x, event.tfinger.y, true, out);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one KeyDown, however long it is held.
            if (event.key.repeat) return;
            const char* name = KeyName(event.key.keysym);
            if (!name) return;
            InputEvent e;
            e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = name;
            out.push_back(e);
            return;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(Flag(InputEvent::Kind::Pause, true));
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back(Flag(InputEvent::Kind::Pause, false));
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(Flag(InputEvent::Kind::Focus, true)); return;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Flag(InputEvent::Kind::Focus, false)); return;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag pairs each pause with one resume: a second minimise in a row adds
                    // nothing.
                    if (m_Minimized) return;
                    m_Minimized = true;
                    out.push_back(Flag(InputEvent::Kind::Pause, true));
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    // Also sent when a maximised window is restored: only an un-minimise resumes.
                    if (!m_Minimized) return;
                    m_Minimized = false;
                    out.push_back(Flag(InputEvent::Kind::Pause, false));
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Sizes come from the geometry because the game wants output pixels, while the
                    // event itself carries window coordinates.
                    const Geometry g = m_Geometry();
                    InputEvent e;
                    e.kind = InputEvent::Kind::Resize;
                    e.width = g.outputWidth;
                    e.height = g.outputHeight;
                    out.push_back(e);
                    return;
                }
                case SDL_WINDOWEVENT_EXPOSED: {
                    if (m_Exposed) m_Exposed();  // a composing screen sends all of itself again
                    InputEvent e;
                    e.kind = InputEvent::Kind::Expose;
                    out.push_back(e);
                    return;
                }
                default: return;
            }
        case SDL_RENDER_TARGETS_RESET:
        // Render target contents are lost here, so the hook passes true to InvalidateScreen,
        // unlike a plain expose. The game sees the same Expose event for both.
        case SDL_RENDER_DEVICE_RESET: {
            if (m_TargetsLost) m_TargetsLost();  // drawn whole again
            InputEvent e;
            e.kind = InputEvent::Kind::Expose;
            out.push_back(e);
            return;
        }
        case SDL_QUIT: {
            InputEvent e;
            e.kind = InputEvent::Kind::Quit;
            out.push_back(e);
            return;
        }
        default: return;
    }
}

}  // namespace plat::sdl
