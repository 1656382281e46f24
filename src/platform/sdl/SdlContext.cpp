/*
 * Starts SDL with no subsystems; a failed start leaves Ok() false and keeps SDL's message.
 */
#include "platform/sdl/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>

namespace plat::sdl {

SdlContext::SdlContext() {
    SDL_SetMainReady();
    if (SDL_Init(0) != 0) {
        m_Error = SDL_GetError();
        return;
    }
    m_Ok = true;
}

SdlContext::~SdlContext() {
    // SDL_image is released while SDL is still up.
    IMG_Quit();
    SDL_Quit();
}

}  // namespace plat::sdl
