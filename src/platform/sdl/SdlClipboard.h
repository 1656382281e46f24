#pragma once
// The desktop clipboard through SDL.
#include "platform/Services.h"

namespace plat::sdl {

/// plat::Clipboard over SDL_SetClipboardText. Works while SDL's video subsystem runs (a window,
/// or the headless driver, which keeps the text inside the process).
class SdlClipboard : public Clipboard {
public:
    /// Puts UTF-8 `text` on the clipboard; false when SDL video is not running or refuses.
    bool SetText(const std::string& text) override;
};

}  // namespace plat::sdl
