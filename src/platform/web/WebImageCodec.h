#pragma once
// PNG files in a browser: encoded by the canvas, decoded by our own small reader.
#include "platform/ImageCodec.h"
#include "platform/web/WebFileSystem.h"

namespace plat::web {

/// plat::ImageCodec for the page. SavePng has the canvas encode the picture (toDataURL) and
/// writes the bytes through the web file system (pictures live in page memory there); LoadPng
/// reads 8-bit grey, grey+alpha, RGB, RGBA and palette PNGs, not interlaced.
class WebImageCodec : public ImageCodec {
public:
    /// Reads and writes files through `files` (not owned; must outlive this object).
    explicit WebImageCodec(FileSystem& files) : m_Files(files) {}
    /// False for an empty or inconsistent bitmap, or when the write fails.
    bool SavePng(const std::string& path, const Bitmap& bitmap) override;
    std::optional<Bitmap> LoadPng(const std::string& path) override;

    /// Decodes PNG bytes (the forms above); nullopt for anything else or damaged data.
    static std::optional<Bitmap> DecodePng(const std::string& bytes);

private:
    FileSystem& m_Files;
};

}  // namespace plat::web
