// Pictures kept between starts: a whole file of this build is used as it is; anything else
// (torn, damaged, of another build, name or size, or no file at all) is painted again and the
// file written anew; a painting never shows another picture's pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/NullServices.h"
#include "scene/ArtCache.h"

namespace {

// Checks a picture cache against an in-memory file system, with counters standing in for real
// painting and disk work. One test plants a file, whole or damaged in some way, asks for the
// picture, then looks at the pixels, the number of paintings and writes, and the file left behind.
// The other lets several caches and sizes share or not share a file system and counts who paints.
// Synthetic pictures with different seeds make it visible whose pixels came back.
plat::Bitmap Picture(int w, int h, int seed) {
    plat::Bitmap b(w, h);
    // The cast wraps at 256: with seed 1 the bytes run 1, 8, 15 and so on, and byte 37 (260)
    // becomes 4. Neighbours always differ, so shifted or blanked data shows.
    for (std::size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed));
    return b;
}

TEST(ArtCache, KeepsWhatItPaintedAndPaintsAgainWhateverFileIsNotWhole) {
    const int w = 13, h = 9;
    const plat::Bitmap good = Picture(w, h, 1);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;  // applied to a whole file of the picture
    };
    // The build and name swaps keep the file's length, so only its content gives them away. The
    // searched text must occur in the encoded file: replace throws when find returns npos, so
    // "build-7" here has to match the cache's version below.
    const Case cases[] = {
        {"whole", [](std::string&) {}},
        {"missing", [](std::string& f) { f.clear(); }},
        {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }},
        {"a byte short", [](std::string& f) { f.pop_back(); }},
        {"a byte too many", [](std::string& f) { f.push_back('x'); }},
        {"pixels zeroed at the end", [](std::string& f) { std::fill(f.end() - 40, f.end(), '\0'); }},
        {"one pixel changed", [](std::string& f) { f[f.size() - 5] ^= 1; }},
        {"another build", [](std::string& f) { f.replace(f.find("build-7"), 7, "build-8"); }},
        {"its sum garbled", [](std::string& f) { f[f.find(' ', f.find("13 9")) + 1] = 'z'; }},
        {"another picture's file", [](std::string& f) { f.replace(f.find("\nwell\n"), 6, "\nsand\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::MemoryFileSystem files;
        qm::ArtCache cache(files, "build-7");
        const std::string path = cache.PathOf("well", w, h);
        std::string file = cache.Encode("well", good);
        c.damage(file);
        // Planted straight into the map, so it doesn't count as a write; an emptied string means
        // no file at all.
        if (!file.empty()) files.files[path] = file;
        const bool whole = std::string(c.what) == "whole";
        // The painter returns the same pixels the file holds, so only this counter tells loading
        // from painting.
        int painted = 0;
        const plat::Bitmap got = cache.Get("well", w, h, [&] {
            ++painted;
            return good;
        });
        EXPECT_EQ(got.width, w);
        EXPECT_EQ(got.height, h);
        EXPECT_EQ(got.pixels, good.pixels);
        EXPECT_EQ(painted, whole ? 0 : 1);
        EXPECT_EQ(files.writes, whole ? 0 : 1) << "a painted picture is kept";
        EXPECT_EQ(files.syncs, 0) << "keeping a picture never waits for the disk";
        EXPECT_EQ(files.files[path], cache.Encode("well", good));
    }
}

TEST(ArtCache, SizesAndBuildsKeepApartAndNoVersionKeepsNothing) {
    plat::MemoryFileSystem files;
    qm::ArtCache cache(files, "build-1");
    const plat::Bitmap small = Picture(4, 4, 2), big = Picture(8, 6, 3);
    cache.Get("background", 4, 4, [&] { return small; });
    cache.Get("background", 8, 6, [&] { return big; });
    EXPECT_NE(cache.PathOf("background", 4, 4), cache.PathOf("background", 8, 6));
    int painted = 0;
    // The painter offers the other size's picture, so a needless painting would fail on the pixels
    // as well as the count.
    EXPECT_EQ(cache.Get("background", 4, 4, [&] { return ++painted, big; }).pixels, small.pixels);
    EXPECT_EQ(cache.Get("background", 8, 6, [&] { return ++painted, small; }).pixels, big.pixels);
    EXPECT_EQ(painted, 0);

    // Shares the file system already holding build-1's pictures; seed 9 tells the new painting
    // from the stored seed 2.
    qm::ArtCache newer(files, "build-2");
    EXPECT_EQ(newer.Get("background", 4, 4, [&] { return ++painted, Picture(4, 4, 9); }).pixels, Picture(4, 4, 9).pixels);
    EXPECT_EQ(painted, 1) << "another build paints its own";

    // A painting of another size than asked is handed back, never kept under the asked size.
    plat::MemoryFileSystem other;
    qm::ArtCache odd(other, "build-1");
    EXPECT_EQ(odd.Get("trayPanel", 5, 5, [&] { return small; }).width, 4);
    EXPECT_EQ(other.writes, 0);

    plat::MemoryFileSystem none;
    qm::ArtCache off(none, "");
    // Reset because the build-2 painting left it at 1.
    painted = 0;
    off.Get("boardWell", 4, 4, [&] { return ++painted, small; });
    off.Get("boardWell", 4, 4, [&] { return ++painted, small; });
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(none.writes, 0);
}

}  // namespace
