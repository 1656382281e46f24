/*
 * Moves pictures between PNG files and tightly packed RGBA bitmaps by way of temporary SDL
 * surfaces. Saving wraps the caller's pixels without copying them; loading decodes, converts to
 * RGBA32 and copies the rows out. Failures come back as false or an empty optional.
 */
#include "platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace plat::sdl {

SdlImageCodec::SdlImageCodec() { IMG_Init(IMG_INIT_PNG); }

bool SdlImageCodec::SavePng(const std::string& path, const Bitmap& bitmap) {
    // SDL will read width * height * 4 bytes through the borrowed pointer, so a 2x3 bitmap must
    // hold exactly 24.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4) {
        return false;
    }
    // The surface only borrows the pixels; SDL2_image does not write through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.pixels.data()),
                                                              bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Bitmap> SdlImageCodec::LoadPng(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    SDL_Surface* loaded = IMG_isPNG(file) ? IMG_LoadPNG_RW(file) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(file);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Bitmap bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(bitmap.At(0, y), static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace plat::sdl
