// Input: SDL events become the game's pointer, key and window events in output pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/sdl/SdlEvents.h"

namespace {

using plat::InputEvent;
using Kind = plat::InputEvent::Kind;
using plat::sdl::SdlEvents;

// A HiDPI window: 540 x 960 screen coordinates showing 1080 x 1920 pixels.
SdlEvents::Geometry HiDpi() {
    // Output is twice the window on both axes, so a mouse at 100, 200 must come out at 200, 400.
    // Mixing up the two sizes would show at once.
    SdlEvents::Geometry g;
    g.windowWidth = 540;
    g.windowHeight = 960;
    g.outputWidth = 1080;
    g.outputHeight = 1920;
    return g;
}

// The default id 0 stands for a real mouse. Passing SDL_TOUCH_MOUSEID instead marks an event that
// SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not coordinates as with the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Keycode and scancode are given separately so that a test can send a key that only its scancode
// identifies. A repeat other than 0 marks an event from a key being held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// Window changes share one SDL event type; which change it was stands in window.event.
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class Events : public ::testing::Test {
protected:
    // Feeds the events through the fixture's one translator, so what it remembers, such as the
    // finger that points or a minimised window, carries over between calls within a test. Each
    // test gets a new fixture and starts without it.
    std::vector<InputEvent> Run(std::initializer_list<SDL_Event> in) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : in) events.Translate(e, out);
        return out;
    }
    // Built from a fixed geometry, so these tests need neither a window nor SDL video.
    SdlEvents events{HiDpi};
};

void ExpectPointer(const InputEvent& e, Kind kind, float x, float y) {
    EXPECT_EQ(e.kind, kind);
    EXPECT_FLOAT_EQ(e.x, x);
    EXPECT_FLOAT_EQ(e.y, y);
}

TEST_F(Events, LeftMouseIsThePointerInOutputPixels) {
    // Six events go in and four come out: the right and middle buttons produce nothing.
    const auto out = Run({MouseMotion(10, 20), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200),
                          MouseMotion(110, 220), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 240),
                          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5),
                          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5)});
    ASSERT_EQ(out.size(), 4u);
    ExpectPointer(out[0], Kind::PointerMove, 20, 40);  // moves are sent with no button held too
    ExpectPointer(out[1], Kind::PointerDown, 200, 400);
    ExpectPointer(out[2], Kind::PointerMove, 220, 440);
    ExpectPointer(out[3], Kind::PointerUp, 240, 480);
}

TEST_F(Events, FirstFingerIsThePointerAndTouchMadeMouseEventsAreDropped) {
    // Finger 7 owns the pointer from its down to its up, and finger 8 is ignored meanwhile.
    // Fractions scale by the output size, so 0.75, 0.5 becomes 810, 960. The mouse copies must go,
    // or a single tap would press twice.
    const auto out = Run({
        Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
        MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 240, SDL_TOUCH_MOUSEID),  // SDL's copy of the tap
        MouseMotion(270, 240, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),  // a second finger does not point
        Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
        Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f),
        Finger(SDL_FINGERUP, 8, 0.8f, 0.8f),
        Finger(SDL_FINGERUP, 7, 1.0f, 1.0f),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 540, 960, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),  // once the first is up, the next finger points
    });
    ASSERT_EQ(out.size(), 4u);
    ExpectPointer(out[0], Kind::PointerDown, 540, 480);
    ExpectPointer(out[1], Kind::PointerMove, 810, 960);
    ExpectPointer(out[2], Kind::PointerUp, 1080, 1920);
    ExpectPointer(out[3], Kind::PointerDown, 108, 192);
}

TEST_F(Events, KeysHaveTheGameNames) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        const char* name;
    };
    // The row with SDLK_UNKNOWN can be recognised only by its scancode, so the lookup must not
    // stop at the keycode. Keypad 2 and keypad Enter give the same names as the main keys.
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "escape"}, {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "back"},
        {SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, "back"}, {SDLK_1, SDL_SCANCODE_1, "1"},
        {SDLK_2, SDL_SCANCODE_2, "2"},                {SDLK_3, SDL_SCANCODE_3, "3"},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, "2"},          {SDLK_LEFT, SDL_SCANCODE_LEFT, "left"},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, "right"},    {SDLK_UP, SDL_SCANCODE_UP, "up"},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, "down"},       {SDLK_RETURN, SDL_SCANCODE_RETURN, "enter"},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "enter"}, {SDLK_SPACE, SDL_SCANCODE_SPACE, "space"},
        {SDLK_r, SDL_SCANCODE_R, "r"},                {SDLK_TAB, SDL_SCANCODE_TAB, "tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The up event must carry the same name as the down, or the game could not match a release
        // to its press.
        const auto out = Run({Key(SDL_KEYDOWN, c.sym, c.code), Key(SDL_KEYUP, c.sym, c.code)});
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].kind, Kind::KeyDown);
        EXPECT_EQ(out[0].key, c.name);
        EXPECT_EQ(out[1].kind, Kind::KeyUp);
        EXPECT_EQ(out[1].key, c.name);
    }
    // Held-key repeats and keys the game does not use say nothing.
    EXPECT_TRUE(Run({Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 1), Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q),
                     Key(SDL_KEYDOWN, SDLK_4, SDL_SCANCODE_4)})
                    .empty());
}

TEST_F(Events, WindowAndAppChanges) {
    // Eleven events go in and nine come out. The first RESTORED is silent because no MINIMIZED
    // came before it, and RESIZED because SIZE_CHANGED has already reported the size.
    const auto out = Run({
        Window(SDL_WINDOWEVENT_FOCUS_LOST),
        Window(SDL_WINDOWEVENT_FOCUS_GAINED),
        Window(SDL_WINDOWEVENT_RESTORED),  // from maximised: no resume
        Window(SDL_WINDOWEVENT_MINIMIZED),
        Window(SDL_WINDOWEVENT_RESTORED),
        Plain(SDL_APP_WILLENTERBACKGROUND),
        Plain(SDL_APP_DIDENTERFOREGROUND),
        Window(SDL_WINDOWEVENT_SIZE_CHANGED),
        Window(SDL_WINDOWEVENT_RESIZED),  // SIZE_CHANGED already told
        Window(SDL_WINDOWEVENT_EXPOSED),
        Plain(SDL_QUIT),
    });
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0].kind, Kind::Focus);
    EXPECT_FALSE(out[0].flag);
    EXPECT_EQ(out[1].kind, Kind::Focus);
    EXPECT_TRUE(out[1].flag);
    EXPECT_EQ(out[2].kind, Kind::Pause);
    // For Pause the flag is true on stopping and false on resuming; for Focus it is true when
    // focus is gained.
    EXPECT_TRUE(out[2].flag);
    EXPECT_EQ(out[3].kind, Kind::Pause);
    EXPECT_FALSE(out[3].flag);
    // Going to the background and coming back gives the same pair of Pause events as minimising
    // and restoring.
    EXPECT_EQ(out[4].kind, Kind::Pause);
    EXPECT_TRUE(out[4].flag);
    EXPECT_EQ(out[5].kind, Kind::Pause);
    EXPECT_FALSE(out[5].flag);
    EXPECT_EQ(out[6].kind, Kind::Resize);
    // Window() fills in no size, so these numbers can only come from the translator's geometry.
    EXPECT_EQ(out[6].width, 1080);  // output pixels, not window coordinates
    EXPECT_EQ(out[6].height, 1920);
    EXPECT_EQ(out[7].kind, Kind::Expose);
    EXPECT_EQ(out[8].kind, Kind::Quit);
}

// Unlike the fixture above, this one needs SDL itself running, since Poll reads SDL's real event
// queue.
class PolledEvents : public qmtest::HeadlessSdl {};

TEST_F(PolledEvents, PollDrainsSdlsQueueInOrder) {
    SdlEvents events(video());
    // Without this, events left from start-up would come first and upset the count of three below.
    events.Poll();  // whatever the driver queued at start
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    SDL_Event key = Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    SDL_Event quit = Plain(SDL_QUIT);
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so a plain truth test would not do.
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const auto out = events.Poll();
    ASSERT_EQ(out.size(), 3u);
    ExpectPointer(out[0], Kind::PointerDown, 30, 40);  // headless: window and output are the same
    EXPECT_EQ(out[1].key, "escape");
    EXPECT_EQ(out[2].kind, Kind::Quit);
    // The earlier Poll took the whole queue in one call, not one event per call.
    EXPECT_TRUE(events.Poll().empty());
}

}  // namespace
