/*
 * Opens a link by checking its form, finding the opener program and spawning it without waiting
 * for it to end. Each started process id is kept until a later Open, an explicit ReapChildren or
 * the destructor collects it, so finished openers do not pile up as zombies.
 */
#include "platform/sdl/SdlLinks.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace plat::sdl {
namespace {

bool IsExecutable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

}  // namespace

SdlLinks::SdlLinks(std::string opener) : m_Opener(std::move(opener)) {}

SdlLinks::~SdlLinks() { ReapChildren(false); }

bool SdlLinks::AcceptableUrl(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // A leading letter also keeps the argument from starting with '-', which the opener could take
    // for an option.
    if (!isAlpha(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    for (const char ch : url) {
        // Where char is signed, UTF-8 bytes would be negative and fail the test below without this
        // cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string SdlLinks::FindOpener() const {
    if (m_Opener.empty()) return "";
    if (m_Opener.find('/') != std::string::npos) return IsExecutable(m_Opener) ? m_Opener : "";
    const char* path = std::getenv("PATH");
    if (!path) return "";
    const std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty PATH entry means the current directory: "/bin::/usr/bin" gives "/bin", ".",
        // "/usr/bin". The loop's <= lets a trailing colon count as such an entry too.
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + m_Opener;
        if (IsExecutable(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

bool SdlLinks::Open(const std::string& url) {
    ReapChildren(false);
    if (!AcceptableUrl(url)) return false;
    const std::string program = FindOpener();
    if (program.empty()) return false;
    // argv takes mutable char pointers, so the strings are copied; they need to live only until
    // posix_spawn returns.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    m_Children.push_back(pid);
    return true;
}

int SdlLinks::ReapChildren(bool wait) {
    std::vector<pid_t> running;
    for (const pid_t pid : m_Children) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        // With WNOHANG, 0 means still running. A collected id, or one waitpid reports an error
        // for, is dropped and not waited on again.
        if (r == 0) running.push_back(pid);
    }
    m_Children = running;
    return static_cast<int>(m_Children.size());
}

}  // namespace plat::sdl
