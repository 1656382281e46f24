#pragma once
// Painted pictures kept in the data folder between starts, so a start shows its first screen
// without painting it again.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Types.h"

namespace qm {

/// Pictures kept as files beside the saved game, each under its name and size and marked with
/// the build that painted it (`version`: another build may paint other pixels). A file that is
/// missing, torn, of another build or size, or whose pixels do not match their check sum is
/// ignored: the picture is painted and the file written again (atomically, without a sync: at
/// worst the next start paints once more). Safe to use from several threads for different names.
class ArtCache {
public:
    /// `files` must outlive the cache; an empty `version` keeps nothing (every Get paints).
    ArtCache(plat::FileSystem& files, std::string version);

    /// The picture `name` of `width` x `height` pixels: the kept one, or `paint()`'s (then kept).
    /// A painted picture of another size is handed back as it is and not kept.
    plat::Bitmap Get(const std::string& name, int width, int height, const std::function<plat::Bitmap()>& paint);

    /// The file a picture is kept in.
    std::string PathOf(const std::string& name, int width, int height) const;
    /// The bytes of a kept picture (header and pixels); exposed for tests.
    std::string Encode(const std::string& name, const plat::Bitmap& bitmap) const;
    /// The picture those bytes hold when they are whole and of this build, name and size; else
    /// an empty bitmap.
    plat::Bitmap Decode(const std::string& bytes, const std::string& name, int width, int height) const;

private:
    plat::FileSystem& m_Files;
    std::string m_Version;
};

}  // namespace qm
