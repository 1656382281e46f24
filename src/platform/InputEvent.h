#pragma once
// What the outside world tells the game between frames: pointer, keys, focus, window changes.
#include <string>

namespace plat {

/// One input or window event, in output pixels (origin top-left).
struct InputEvent {
    enum class Kind {
        PointerDown,  ///< primary pointer pressed at (x, y)
        PointerMove,  ///< primary pointer moved to (x, y)
        PointerUp,    ///< primary pointer released at (x, y)
        KeyDown,      ///< `key` pressed (names: "back", "1", "2", "3", "left", "right", "up", "down",
                      ///< "enter", "space", "r", "s", "tab", "escape")
        KeyUp,        ///< `key` released
        Focus,        ///< the app gained (`flag` true) or lost focus
        Pause,        ///< the app was paused (`flag` true) or resumed
        Resize,       ///< the output changed to `width` x `height` pixels
        Expose,       ///< the window must be drawn again
        Quit,         ///< the user closed the window
    };
    Kind kind = Kind::Expose;
    float x = 0, y = 0;
    std::string key;
    bool flag = false;
    int width = 0, height = 0;
};

}  // namespace plat
