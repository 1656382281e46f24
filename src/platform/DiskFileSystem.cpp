/*
 * Implements whole-file storage with plain POSIX calls. A write goes to a temporary file through
 * WriteAll, is flushed if asked, closed, and only then renamed over the target, so a reader of the
 * target never meets half-written contents. SyncFolder comes last because it has to cover the
 * rename. The only state kept between calls is the data folder path.
 */
#include "platform/DiskFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace plat {
namespace {

// mkdir -p: makes every missing folder along `dir`. True when `dir` is a folder afterwards.
bool MakeFolders(const std::string& dir) {
    if (dir.empty()) return true;
    // Starting at 1 skips a leading slash, so no empty prefix is tried: "/a/b" makes "/a" at
    // position 2, then "/a/b" at the end.
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        const std::string prefix = dir.substr(0, pos);
        // EEXIST is accepted for a plain file too, so the stat below decides whether the full path
        // is a folder.
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop goes on from the first unwritten byte.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

DiskFileSystem::DiskFileSystem(std::string dataDir) : m_DataDir(std::move(dataDir)) {
    while (m_DataDir.size() > 1 && m_DataDir.back() == '/') m_DataDir.pop_back();
    MakeFolders(m_DataDir);
}

std::string DiskFileSystem::DataDir() const { return m_DataDir; }

std::optional<std::string> DiskFileSystem::Read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;  // includes EISDIR for a folder
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool DiskFileSystem::WriteAtomic(const std::string& path, const std::string& bytes, bool sync) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;  // nothing was created
    bool ok = WriteAll(fd, bytes);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    if (ok && sync) ok = ::fsync(fd) == 0;
    // A late write error may surface only at close, so its result counts before the target is
    // replaced.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (sync) return SyncFolder(FolderOf(path));
    return true;
}

bool DiskFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// errno is read only when unlink has failed, so a stale value cannot matter.
bool DiskFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool DiskFileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace plat
