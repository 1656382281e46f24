// The clipboard holds the share text while SDL video runs, and refuses without it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/sdl/SdlClipboard.h"

namespace {

class Clipboard : public qmtest::HeadlessSdl {};

TEST_F(Clipboard, HoldsTheTextWhileVideoRuns) {
    plat::sdl::SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("I scored 1234 in Quillmere!"));
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "I scored 1234 in Quillmere!");
    SDL_free(text);

    m_Video.reset();  // video stops
    EXPECT_FALSE(clipboard.SetText("gone"));
}

}  // namespace
