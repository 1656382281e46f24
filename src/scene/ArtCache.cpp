/*
 * Keeps painted pictures on disk as a text header followed by raw pixels, and paints again
 * whenever a file can't be proved whole and current. Get drives it: it reads the file, lets Decode
 * judge it, and on failure paints, encodes and writes. Encode and Decode share Header and Sum, so
 * a change to either function alters both sides at once.
 */
#include "scene/ArtCache.h"

#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace qm {
namespace {

// Part of every header, so changing it makes Decode turn down all files written before.
constexpr char kMagic[] = "quillmere-art 1";

// A check sum of the pixels, 32 bytes a step in four independent lanes (a screen-sized picture
// is two megabytes, read at every start).
std::uint64_t Sum(const std::uint8_t* p, std::size_t n) {
    // The length is mixed into the first lane, so inputs of different lengths start from different
    // states.
    std::uint64_t lane[4] = {0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    for (; n >= 32; n -= 32, p += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            // Copied through memcpy since the pixels follow a header of varying length and may not
            // be aligned to 8 bytes.
            std::memcpy(&w, p + 8 * k, sizeof w);
            lane[k] = (lane[k] ^ w) * 0x100000001B3ull;
            lane[k] ^= lane[k] >> 29;
        }
    }
    std::uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    // Takes the bytes left over after the 32-byte steps: a 3 x 3 picture has 36 bytes, one step
    // and four bytes here.
    for (; n > 0; --n, ++p) h = (h ^ *p) * 0x100000001B3ull;
    return h;
}

// The sum is padded to 16 digits, so the header's length doesn't depend on its value; Decode
// relies on that.
std::string Header(const std::string& version, const std::string& name, int width, int height, std::uint64_t sum) {
    return fmt::format("{}\n{}\n{}\n{} {} {:016x}\n", kMagic, version, name, width, height, sum);
}

}  // namespace

ArtCache::ArtCache(plat::FileSystem& files, std::string version) : m_Files(files), m_Version(std::move(version)) {}

// The version is not in the path, so a new build overwrites the old picture instead of leaving it
// behind. The name goes in unchanged and must suit a file name.
std::string ArtCache::PathOf(const std::string& name, int width, int height) const {
    return fmt::format("{}/art-{}-{}x{}.px", m_Files.DataDir(), name, width, height);
}

std::string ArtCache::Encode(const std::string& name, const plat::Bitmap& bitmap) const {
    std::string bytes = Header(m_Version, name, bitmap.width, bitmap.height, Sum(bitmap.pixels.data(), bitmap.pixels.size()));
    bytes.append(reinterpret_cast<const char*>(bitmap.pixels.data()), bitmap.pixels.size());
    return bytes;
}

plat::Bitmap ArtCache::Decode(const std::string& bytes, const std::string& name, int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    // Widened before multiplying, so a large picture doesn't overflow int.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes.size() < size) return {};
    const std::size_t headerSize = bytes.size() - size;
    // The header names this build, the picture and its size; its sum is checked below.
    const std::string expected = Header(m_Version, name, width, height, 0);
    const std::size_t sumAt = expected.size() - 17;  // the sum's 16 digits and the newline
    // The length is compared first, which catches missing or extra bytes and keeps the later
    // indexing within the header.
    if (headerSize != expected.size() || bytes.compare(0, sumAt, expected, 0, sumAt) != 0 || bytes[headerSize - 1] != '\n') {
        return {};
    }
    std::uint64_t sum = 0;
    for (std::size_t i = sumAt; i < headerSize - 1; ++i) {
        const char c = bytes[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return {};
        // Sixteen digits of four bits fill the 64-bit sum exactly.
        sum = sum << 4 | static_cast<std::uint64_t>(digit);
    }
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(bytes.data() + headerSize);
    if (Sum(pixels, size) != sum) return {};
    plat::Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(pixels, pixels + size);
    return b;
}

plat::Bitmap ArtCache::Get(const std::string& name, int width, int height, const std::function<plat::Bitmap()>& paint) {
    if (m_Version.empty()) return paint();
    const std::string path = PathOf(name, width, height);
    if (auto bytes = m_Files.Read(path)) {
        plat::Bitmap kept = Decode(*bytes, name, width, height);
        if (kept.width > 0) return kept;
    }
    plat::Bitmap painted = paint();
    // A picture of another size would be refused by Decode at every start, so writing it would
    // gain nothing.
    if (painted.width == width && painted.height == height) m_Files.WriteAtomic(path, Encode(name, painted), false);
    return painted;
}

}  // namespace qm
