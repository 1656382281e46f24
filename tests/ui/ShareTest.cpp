// Sharing: the line of text, and the screenshot written whole to the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "UiTestSupport.h"
#include "control/ControlSession.h"
#include "engine/Graphic.h"
#include "game/GameManager.h"
#include "platform/DiskFileSystem.h"
#include "platform/null/RecordingClipboard.h"
#if QM_TEST_PNG_CODEC
#include "platform/sdl/SdlImageCodec.h"
#endif

using qm::PopupName;
using qmtest::Game;
using Json = nlohmann::json;

namespace {

// Checks the shared text, the screenshot file and the order in which they go out. The main test
// replaces the renderer, file system, codec and clipboard between building the Game and starting
// it, presses the share button and follows the picture to the disk, then the text to the
// clipboard, the event and the note. The last test keeps the codec that writes nothing and expects
// no text, event or file. Both are built only when QM_TEST_PNG_CODEC is set, as is the support
// code they use.
TEST(Share, TheTextQuotesTheScore) {
    EXPECT_EQ(qm::UIManager::ShareText(1234), "Wow! I've just 1234 in Quillmere - Fernglow!");
    EXPECT_EQ(qm::UIManager::ShareText(0), "Wow! I've just 0 in Quillmere - Fernglow!");
}

#if QM_TEST_PNG_CODEC

// The frame as the renderer reads it back: a known pattern, half transparent.
class PatternRenderer : public plat::NullRenderer {
public:
    using NullRenderer::NullRenderer;
    // Each pixel carries the low bytes of its own position, so a flipped or shifted picture shows
    // up in the colours: (300, 700) gives 300 - 256 = 44 and 700 - 512 = 188.
    plat::Bitmap ReadPixels() override {
        plat::Bitmap b(OutputWidth(), OutputHeight());
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                std::uint8_t* p = b.At(x, y);
                p[0] = static_cast<std::uint8_t>(x & 0xFF);
                p[1] = static_cast<std::uint8_t>(y & 0xFF);
                p[2] = 77;
                // Half transparent on purpose: the file is expected to hold 255, so the sharing
                // code has to make the picture opaque itself.
                p[3] = 128;
            }
        return b;
    }
};

// The desktop codec, remembering where it was asked to write.
class WatchedCodec : public plat::ImageCodec {
public:
    std::vector<std::string> saved;
    bool SavePng(const std::string& path, const plat::Bitmap& bitmap) override {
        // Noted before the write, so a save that fails is listed too.
        saved.push_back(path);
        return inner.SavePng(path, bitmap);
    }
    std::optional<plat::Bitmap> LoadPng(const std::string& path) override { return inner.LoadPng(path); }
    plat::sdl::SdlImageCodec inner;
};

// Owns a fresh folder for the length of one test and removes it with its content. An empty path
// means that it could not be made.
struct TempDir {
    std::string path;
    TempDir() {
        // A local array and not a string literal, because mkdtemp writes the final name over the X
        // characters in place.
        char pattern[] = "/tmp/qm-share-XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

TEST(Share, TheScreenshotIsWrittenWholeThenTheTextGoesOutHalfASecondLater) {
    // Declared first and so destroyed last: the folder goes only after the game that uses it.
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // The target already exists and is no PNG, so the share has to replace a file and not just
    // create one.
    const std::string shot = dir.path + "/Screenshot.png";
    { std::ofstream(shot) << "an older picture"; }

    Game g(540, 960, false);
    g.services.SetRenderer(std::make_unique<PatternRenderer>(540, 960));
    g.services.SetFiles(std::make_unique<plat::DiskFileSystem>(dir.path));
    auto codec = std::make_unique<WatchedCodec>();
    // Kept before ownership moves to the services; the pointer is good as long as they hold this
    // codec.
    WatchedCodec* watched = codec.get();
    g.services.SetImages(std::move(codec));
    auto clip = std::make_unique<plat::RecordingClipboard>();
    plat::RecordingClipboard* clipboard = clip.get();
    g.services.SetClipboard(std::move(clip));
    g.Start();
    qm::ControlSession s(*g.app, nullptr);

    qm::GameManager::Instance()->m_Score = 1234;
    g.ui().ShowPopup(PopupName::PopupResult);
    g.Seconds(0.4);
    // Clears the queue, so the share events counted later can only come from this press.
    g.app->runtime().events.Take();
    ASSERT_TRUE(s.Handle({{"cmd", "click"}, {"button", "ButtonShare"}})["ok"].get<bool>());

    // The picture is in place at the end of the pressing frame, written beside and renamed.
    ASSERT_EQ(watched->saved.size(), 1u);
    EXPECT_NE(watched->saved[0], shot);
    // rfind with position 0 is a test for the start of the string: the temporary file lies in the
    // same folder as the final one.
    EXPECT_EQ(watched->saved[0].rfind(dir.path + "/", 0), 0u);
    // The temporary name must be gone, so the file was moved into place and no copy is left
    // behind.
    EXPECT_FALSE(g.services.files().Exists(watched->saved[0]));
    std::optional<plat::Bitmap> png = watched->inner.LoadPng(shot);
    ASSERT_TRUE(png.has_value()) << "the older file was not replaced by a PNG";
    ASSERT_EQ(png->width, 540);
    ASSERT_EQ(png->height, 960);
    // The last point is the bottom right pixel, which a picture cut short by a row or a column
    // would not have.
    for (auto [x, y] : {std::pair{10, 20}, std::pair{300, 700}, std::pair{539, 959}}) {
        const std::uint8_t* p = png->At(x, y);
        EXPECT_EQ(p[0], x & 0xFF);
        EXPECT_EQ(p[1], y & 0xFF);
        EXPECT_EQ(p[2], 77);
        EXPECT_EQ(p[3], 255) << "the shared picture carries no transparency";
    }
    EXPECT_EQ(clipboard->SetCount(), 0);

    // Half a second later: the text on the clipboard, the event, and the note on the screen.
    g.Seconds(0.45);
    EXPECT_EQ(clipboard->SetCount(), 0);
    // 0.45 + 0.1 = 0.55 s after the press, just past the half second.
    g.Seconds(0.1);
    const std::string text = "Wow! I've just 1234 in Quillmere - Fernglow!";
    EXPECT_EQ(clipboard->Text(), text);
    int shares = 0;
    for (const Json& e : g.app->runtime().events.Take())
        if (e["kind"] == "share") {
            ++shares;
            EXPECT_EQ(e["path"], shot);
            EXPECT_EQ(e["text"], text);
        }
    EXPECT_EQ(shares, 1);
    qm::UIManager& ui = g.ui();
    ASSERT_NE(ui.m_ShareNote, nullptr);
    EXPECT_TRUE(ui.m_ShareNote->ActiveInHierarchy());
    EXPECT_NE(ui.m_ShareNoteText->text().find(shot), std::string::npos);
    g.Seconds(3.1);
    EXPECT_FALSE(ui.m_ShareNote->ActiveInHierarchy());
}

TEST(Share, APictureThatCannotBeWrittenSharesNothing) {
    Game g(540, 960, false);  // the null codec writes nothing
    auto clip = std::make_unique<plat::RecordingClipboard>();
    plat::RecordingClipboard* clipboard = clip.get();
    g.services.SetClipboard(std::move(clip));
    g.Start();
    g.app->runtime().events.Take();
    // Calls the handler directly, so neither a popup nor a button is needed.
    g.ui().OnShare();
    // Twice the usual half second, so a text that was going to be sent would have gone out by now.
    g.Seconds(1);
    EXPECT_EQ(clipboard->SetCount(), 0);
    for (const Json& e : g.app->runtime().events.Take()) EXPECT_NE(e["kind"], "share");
    EXPECT_FALSE(g.services.files().Exists(g.ui().ScreenshotPath()));
}

#endif

}  // namespace
