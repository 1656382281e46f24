/*
 * Passes text to SDL only while its video subsystem runs; anything after an embedded null
 * character is lost.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

namespace plat::sdl {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace plat::sdl
