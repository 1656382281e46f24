// Links go to the desktop's opener as one argument, never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "SdlTestSupport.h"
#include "platform/sdl/SdlLinks.h"

namespace {

using plat::sdl::SdlLinks;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An opener that writes its argument count and arguments, one a line, to `out`.
std::string FakeOpener(const qmtest::TempDir& dir, const std::string& out) {
    const std::string path = dir.File("opener");
    // The shell's printf repeats its format for each argument, so a URL split at its spaces would
    // raise the count and add lines. The temporary stream closes at the end of this statement, so
    // the script is complete before it is run.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << "'\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(Links, AcceptOnlySchemeUrlsWithoutControlCharacters) {
    struct Case {
        const char* url;
        bool ok;
    };
    // An accepted scheme starts with a letter and has text after its colon: "x-app+1.2:rest"
    // passes, "1abc:rest" and "https:" do not. A space is allowed after the colon but not within
    // the scheme.
    const Case cases[] = {
        {"https://example.com/app?id=com.fernglow.quillmere", true},
        {"market://details?id=com.fernglow.quillmere", true},
        {"https://example.com/a b;c|d$(e)`f`", true},  // odd, but one harmless argument
        {"x-app+1.2:rest", true},
        {"", false},
        {"https:", false},
        {":rest", false},
        {"-n:rest", false},  // would read as an option
        {"--help", false},
        {"1abc:rest", false},
        {"ht tp://x", false},
        {"https://x\nrm -rf /", false},
        {"https://x\r", false},
        {"https://x\t", false},
        {"https://x\x7f", false},
        {"example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlLinks::AcceptableUrl(c.url), c.ok) << c.url;
}

TEST(Links, OpenerGetsTheUrlAsItsOnlyArgument) {
    qmtest::TempDir dir;
    const std::string out = dir.File("args.txt");
    SdlLinks links(FakeOpener(dir, out));
    // A shell would split this at the space and semicolon, run touch and expand $(id). The
    // recorded text and the absent "pwned" file together show that none of that happened.
    const std::string url = "https://example.com/?q=a b;touch '" + dir.File("pwned") + "' $(id)";
    ASSERT_TRUE(links.Open(url));
    EXPECT_EQ(links.ReapChildren(true), 0);
    EXPECT_EQ(ReadFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
}

TEST(Links, RefusedUrlsAndMissingOpenersStartNothing) {
    qmtest::TempDir dir;
    const std::string out = dir.File("args.txt");
    SdlLinks links(FakeOpener(dir, out));
    EXPECT_FALSE(links.Open("https://x\nsecond line"));
    EXPECT_FALSE(links.Open("-e"));
    // Reaping first gives a child started by mistake time to write its file, so the absence
    // checked next means something.
    EXPECT_EQ(links.ReapChildren(true), 0);
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_FALSE(SdlLinks(dir.File("no-opener")).Open("https://example.com"));
    // A bare name is looked up on PATH, unlike the full paths used above; finding nothing gives an
    // empty string.
    SdlLinks unknown("qm-no-such-opener-program");
    EXPECT_EQ(unknown.FindOpener(), "");
    EXPECT_FALSE(unknown.Open("https://example.com"));
    // A plain file that is not executable is no opener either.
    std::ofstream(dir.File("plain")) << "#!/bin/sh\n";
    EXPECT_FALSE(SdlLinks(dir.File("plain")).Open("https://example.com"));
}

TEST(Links, FindsTheOpenerOnPath) {
    SdlLinks sh("sh");
    const std::string found = sh.FindOpener();
    EXPECT_FALSE(found.empty());
    // The folder holding sh differs between systems, so only the final letter and the presence of
    // a slash are checked.
    EXPECT_EQ(found.back(), 'h');
    EXPECT_NE(found.find('/'), std::string::npos);
}

}  // namespace
