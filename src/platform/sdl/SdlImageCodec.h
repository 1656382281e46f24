#pragma once
// PNG files through SDL2_image.
#include "platform/ImageCodec.h"

namespace plat::sdl {

/// plat::ImageCodec with SDL2_image's PNG writer and reader. Needs a live SdlContext.
class SdlImageCodec : public ImageCodec {
public:
    /// Starts SDL2_image's PNG support.
    SdlImageCodec();

    /// Writes RGBA `bitmap` to `path`; false for an empty or inconsistent bitmap or a write error.
    bool SavePng(const std::string& path, const Bitmap& bitmap) override;
    /// Reads `path` when it is a PNG file (checked by its signature, not its name) as RGBA.
    std::optional<Bitmap> LoadPng(const std::string& path) override;
};

}  // namespace plat::sdl
