#pragma once
// PNG files: screenshots and shared pictures.
#include <optional>
#include <string>

#include "platform/Types.h"

namespace plat {

/// Encodes and decodes PNG files.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// Writes `bitmap` as a PNG file at `path` (not atomic; callers rename). False on failure.
    virtual bool SavePng(const std::string& path, const Bitmap& bitmap) = 0;
    /// Reads a PNG file as RGBA, or nullopt when it is missing or not a PNG.
    virtual std::optional<Bitmap> LoadPng(const std::string& path) = 0;
};

}  // namespace plat
