/*
 * Exercises the platform service implementations that need no window, sound device or disk,
 * through the holder that owns them and on their own. One kind does nothing yet still answers with
 * plausible sizes, ids and counts; the other keeps what it was given, in memory or as a list of
 * calls, so that game tests can read it back. Each test builds its own objects, so nothing carries
 * over between tests. The order of calls inside a test matters, since later checks count what
 * earlier calls did.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/NullServices.h"
#include "platform/Services.h"
#include "platform/null/RecordingAudio.h"
#include "platform/null/RecordingClipboard.h"
#include "platform/null/RecordingLinks.h"

namespace {

TEST(ServicesTest, StartsWithNullServicesAndReinstallsThemOnNull) {
    plat::Services services;
    EXPECT_EQ(services.renderer().OutputWidth(), 540);
    EXPECT_EQ(services.renderer().OutputHeight(), 960);
    EXPECT_FALSE(services.audio().Available());
    EXPECT_EQ(services.files().DataDir(), "mem");
    EXPECT_EQ(services.wallClock().Now().ToIso(), "2026-01-01T12:00:00");
    EXPECT_FALSE(services.links().Open("market://details?id=x"));
    // The defaults report failure instead of pretending the text was copied or the link opened, so
    // callers can tell that nothing happened.
    EXPECT_FALSE(services.clipboard().SetText("hi"));
    EXPECT_FALSE(services.images().SavePng("x.png", plat::Bitmap(2, 2)));
    EXPECT_FALSE(services.images().LoadPng("x.png").has_value());

    auto clipboard = std::make_unique<plat::RecordingClipboard>();
    // Ownership moves into the holder, so this raw pointer is taken first and is read only while
    // that clipboard is installed.
    auto* clip = clipboard.get();
    services.SetClipboard(std::move(clipboard));
    services.SetRenderer(std::make_unique<plat::NullRenderer>(1080, 1920));
    services.SetAudio(std::make_unique<plat::RecordingAudio>(true));
    EXPECT_TRUE(services.clipboard().SetText("share me"));
    EXPECT_EQ(clip->Text(), "share me");
    EXPECT_EQ(services.renderer().OutputWidth(), 1080);
    EXPECT_TRUE(services.audio().Available());

    // Null brings the default back instead of leaving an empty slot, so the accessors can still be
    // dereferenced afterwards. The output width falls from 1080 back to 540.
    services.SetClipboard(nullptr);
    services.SetRenderer(nullptr);
    services.SetAudio(nullptr);
    services.SetFiles(nullptr);
    services.SetImages(nullptr);
    services.SetWallClock(nullptr);
    services.SetLinks(nullptr);
    services.SetText(nullptr);
    EXPECT_FALSE(services.clipboard().SetText("x"));
    EXPECT_EQ(services.renderer().OutputWidth(), 540);
    EXPECT_FALSE(services.audio().Available());
    EXPECT_EQ(services.files().DataDir(), "mem");
}

TEST(NullRendererTest, CountsAndReadsBackABlankFrameOfTheOutputSize) {
    plat::NullRenderer r;
    const plat::TextureId a = r.CreateTexture(plat::Bitmap(4, 4));
    const plat::TextureId b = r.CreateTexture(plat::Bitmap(1, 1));
    // Ids must be distinct and nonzero, because 0 stands for no texture, as in the geometry call
    // below.
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    r.DestroyTexture(a);
    r.DestroyTexture(a);   // twice: ignored
    r.DestroyTexture(0);
    r.DestroyTexture(999);
    // Two made and one destroyed leaves 1. The repeated, zero and unknown ids must not lower the
    // count, and the total ever created stays at 2.
    EXPECT_EQ(r.LiveTextures(), 1);
    EXPECT_EQ(r.TexturesCreated(), 2);

    r.BeginFrame({});
    r.DrawTexture(b, {}, {0, 0, 10, 10}, 0, {});
    const plat::Vertex v[3] = {};
    const int idx[3] = {0, 1, 2};
    r.DrawGeometry(0, v, 3, idx, 3);
    r.Present();
    // One textured draw and one geometry draw make 2; beginning and presenting the frame are not
    // draw calls.
    EXPECT_EQ(r.DrawCalls(), 2);
    EXPECT_EQ(r.PresentCount(), 1);

    r.SetOutputSize(3, 2);
    const plat::Bitmap shot = r.ReadPixels();
    EXPECT_EQ(shot.width, 3);
    EXPECT_EQ(shot.height, 2);
    // Four bytes per pixel, so 3 x 2 gives 24 zero bytes: the size follows the output, and the
    // draws above leave no trace.
    EXPECT_EQ(shot.pixels, std::vector<std::uint8_t>(3 * 2 * 4, 0));
}

TEST(NullTextTest, MeasuresCodePointsNotBytes) {
    struct Case {
        std::string text;
        int size, width, height;
    };
    // Width is 0.55 of the size per code point, rounded: 5 * 20 * 0.55 = 55. Empty text keeps its
    // height, while a negative size gives 0 for both. The literal before "e" is split because a
    // hex escape would otherwise take that letter as another digit.
    const std::vector<Case> cases = {
        {"", 20, 0, 20},
        {"Score", 20, 55, 20},
        {"Gr\xC3\xB6\xC3\x9F" "e", 40, 110, 40},  // "Größe": 5 code points in 7 bytes
        {"\xE2\x98\x85", 10, 6, 10},                // one star, 3 bytes: 5.5 rounds to 6
        {"\xF0\x9F\x8E\x89!", 100, 110, 100},       // a 4-byte code point and "!"
        {"abc", -5, 0, 0},
    };
    plat::NullText text;
    for (const Case& c : cases) {
        // Starting at -1 makes a result that was never written fail, even in the cases that expect
        // 0.
        int w = -1, h = -1;
        text.Measure(c.text, c.size, w, h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    const plat::TextTexture t = text.Render("Score", 20);
    EXPECT_EQ(t.texture, 0u);
    EXPECT_EQ(t.width, 55);
    EXPECT_EQ(t.height, 20);
    // Unlike measuring, which keeps a height of 20 for empty text, rendering it gives no height
    // either.
    const plat::TextTexture none = text.Render("", 20);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST(NullAudioTest, AcceptsEverythingSilently) {
    plat::NullAudio audio;
    EXPECT_FALSE(audio.Available());
    const plat::ClipId clip = audio.CreateClip({1, 2, 3}, 44100);
    EXPECT_NE(clip, 0u);
    audio.PlayOneShot(clip, 0.5f);
    audio.PlayMusic(clip, true, 1.0f);
    // No sound comes out, but the playing state is still tracked, so code that asks about it
    // behaves as usual.
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST(MemoryFileSystemTest, FailingWritesKeepTheOldFileAndAreCounted) {
    plat::MemoryFileSystem fs;
    EXPECT_TRUE(fs.WriteAtomic("mem/a", "one", false));
    EXPECT_TRUE(fs.WriteAtomic("mem/a", "two", true));
    fs.failWrites = true;
    EXPECT_FALSE(fs.WriteAtomic("mem/a", "three", true));
    EXPECT_FALSE(fs.WriteAtomic("mem/b", "x", false));
    EXPECT_EQ(fs.Read("mem/a"), std::optional<std::string>("two"));
    EXPECT_FALSE(fs.Exists("mem/b"));
    // Only successful writes count here. The refused "three" also asked for a sync, yet syncs
    // stays at 1.
    EXPECT_EQ(fs.writes, 2);
    EXPECT_EQ(fs.syncs, 1);
    EXPECT_EQ(fs.failedWrites, 2);

    EXPECT_FALSE(fs.Rename("mem/missing", "mem/a"));
    // The failure switch is still on: it stops writes, but not renames or removals.
    EXPECT_TRUE(fs.Rename("mem/a", "mem/c"));
    // Renaming a file onto itself must not lose it; the content is read back below.
    EXPECT_TRUE(fs.Rename("mem/c", "mem/c"));
    EXPECT_FALSE(fs.Exists("mem/a"));
    EXPECT_EQ(fs.Read("mem/c"), std::optional<std::string>("two"));
    EXPECT_TRUE(fs.Remove("mem/c"));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(fs.Remove("mem/c"));
    EXPECT_TRUE(fs.files.empty());
}

TEST(RecordingAudioTest, RecordsEveryCallInOrder) {
    using Kind = plat::RecordingAudio::Call::Kind;
    plat::RecordingAudio audio(false);
    EXPECT_FALSE(audio.Available());
    audio.SetAvailable(true);
    EXPECT_TRUE(audio.Available());

    const plat::ClipId click = audio.CreateClip({10, -10, 20}, 22050);
    const plat::ClipId tune = audio.CreateClip(std::vector<std::int16_t>(44100, 7), 44100);
    // No samples or a zero rate yields id 0, but both refused calls still enter the list.
    EXPECT_EQ(audio.CreateClip({}, 44100), 0u);
    EXPECT_EQ(audio.CreateClip({1}, 0), 0u);
    EXPECT_EQ(audio.Samples(click), (std::vector<std::int16_t>{10, -10, 20}));
    EXPECT_TRUE(audio.Samples(0).empty());

    audio.PlayMusic(tune, true, 0.6f);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.PlayOneShot(click, 0.25f);
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PlayMusic(12345, false, 1.0f);  // not a clip: recorded, but nothing plays
    EXPECT_FALSE(audio.MusicPlaying());

    const auto& calls = audio.Calls();
    // Four clip creations, two music starts, one shot and one stop make 8; changing availability
    // is not recorded. The assert guards the indexing below.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].kind, Kind::CreateClip);
    EXPECT_EQ(calls[0].sampleRate, 22050);
    EXPECT_EQ(calls[0].sampleCount, 3u);
    EXPECT_EQ(calls[1].clip, tune);
    EXPECT_EQ(calls[2].clip, 0u);
    EXPECT_EQ(calls[4].kind, Kind::PlayMusic);
    EXPECT_EQ(calls[4].clip, tune);
    EXPECT_TRUE(calls[4].loop);
    EXPECT_FLOAT_EQ(calls[4].volume, 0.6f);
    EXPECT_EQ(calls[5].kind, Kind::OneShot);
    EXPECT_EQ(calls[5].clip, click);
    EXPECT_FLOAT_EQ(calls[5].volume, 0.25f);
    EXPECT_EQ(calls[6].kind, Kind::StopMusic);
    EXPECT_EQ(audio.CallsOf(Kind::PlayMusic).size(), 2u);
    EXPECT_EQ(audio.CallsOf(Kind::OneShot).size(), 1u);
    // Clearing drops the list of calls only; clips made earlier keep their samples and ids.
    audio.ClearCalls();
    EXPECT_TRUE(audio.Calls().empty());
    EXPECT_EQ(audio.Samples(click).size(), 3u);
}

TEST(RecordingLinksAndClipboardTest, RememberWhatTheyWereGiven) {
    plat::RecordingLinks links;
    EXPECT_TRUE(links.Open("market://details?id=com.fernglow.quillmere"));
    EXPECT_TRUE(links.Open("https://example.org"));
    EXPECT_EQ(links.Urls(), (std::vector<std::string>{"market://details?id=com.fernglow.quillmere",
                                                      "https://example.org"}));
    plat::RecordingLinks closed(false);
    EXPECT_FALSE(closed.Open("x"));
    // A refused link is remembered too, so a test can see what was attempted.
    EXPECT_EQ(closed.Urls().size(), 1u);

    plat::RecordingClipboard clipboard;
    EXPECT_EQ(clipboard.Text(), "");
    EXPECT_TRUE(clipboard.SetText("first"));
    EXPECT_TRUE(clipboard.SetText("second"));
    EXPECT_EQ(clipboard.Text(), "second");
    // Only the latest text is kept, while the count covers both calls.
    EXPECT_EQ(clipboard.SetCount(), 2);
}

}  // namespace
