#pragma once
// Links opened with the desktop's opener program.
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/Services.h"

namespace plat::sdl {

/// plat::LinkOpener that starts the desktop's opener (xdg-open) with the URL as its single
/// argument, never through a shell. Only URLs of the form "scheme:rest" with no control
/// characters are passed on, so a URL can never be read as an option or a second argument.
class SdlLinks : public LinkOpener {
public:
    /// Uses `opener`: a program name looked up on PATH, or a path containing a slash.
    explicit SdlLinks(std::string opener = "xdg-open");
    /// Collects the openers that have finished; ones still running are left to the system.
    ~SdlLinks() override;
    SdlLinks(const SdlLinks&) = delete;
    SdlLinks& operator=(const SdlLinks&) = delete;

    /// Starts the opener on `url` and returns true once it runs. False (nothing started) when
    /// the URL is malformed or contains control characters, or no opener exists.
    bool Open(const std::string& url) override;

    /// True when `url` is "scheme:rest" (scheme letters, digits, + - .; starting with a letter),
    /// non-empty rest, and no byte below 0x20 or 0x7f.
    static bool AcceptableUrl(const std::string& url);
    /// The opener's full path, or empty when it is not found or not executable.
    std::string FindOpener() const;
    /// Collects finished openers; with `wait` waits for all of them first. Returns how many
    /// are still running.
    int ReapChildren(bool wait);

private:
    std::string m_Opener;
    std::vector<pid_t> m_Children;
};

}  // namespace plat::sdl
