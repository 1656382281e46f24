#include "platform/DiskFileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace plat {
namespace {

// The errno of the last failure on this thread (the store writes from a thread of its own).
thread_local int t_LastErrno = 0;

bool Fail(int err) {
    t_LastErrno = err;
    return false;
}

constexpr const char* kLockName = "/quillmere.lock";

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

// Puts `tmp` in the place of `path` in one step. An unsynced write swaps the two names
// (renameat2 RENAME_EXCHANGE) and removes the old file: a plain rename over an existing file makes
// ext4 push the new file's data to the disk first, a hidden sync costing milliseconds a move. A
// power cut may then leave the newest file torn; the store's synced copy is there for that.
bool Replace(const std::string& tmp, const std::string& path, bool sync) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (!sync) {
        if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            ::unlink(tmp.c_str());  // the old file, now under the temporary name
            return true;
        }
        // No file to swap with yet, or a file system that cannot swap: a plain rename.
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) return false;
    }
#else
    (void)sync;
#endif
    return ::rename(tmp.c_str(), path.c_str()) == 0;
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

DiskFileSystem::~DiskFileSystem() {
    if (m_LockFd >= 0) ::close(m_LockFd);  // the lock goes with the descriptor
}

bool DiskFileSystem::TakeLock() {
    const int fd = ::open((m_DataDir + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(err);
    }
    if (m_LockFd >= 0) ::close(m_LockFd);
    m_LockFd = fd;
    return true;
}

DiskFileSystem::Claim DiskFileSystem::ClaimFolder(std::string* why) {
    auto say = [why](std::string text) {
        if (why) *why = std::move(text);
    };
    struct stat st {};
    if (!MakeFolders(m_DataDir)) {
        const int err = errno;
        const bool file = ::stat(m_DataDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        say(file ? "the data folder " + m_DataDir + " is a file, not a folder"
                 : "the data folder " + m_DataDir + " cannot be made: " + std::strerror(err));
        return Claim::Unusable;
    }
    // A file made and removed shows the folder takes new files (permissions, a read-only disk).
    const std::string probe = m_DataDir + "/.quillmere-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        t_LastErrno = errno;
        say("the data folder " + m_DataDir + " cannot be written: " + LastError());
        return Claim::Unusable;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    if (!TakeLock()) {
        if (t_LastErrno == EWOULDBLOCK) {
            say("another copy of the game is already running on the data folder " + m_DataDir);
            return Claim::Taken;
        }
        say("the data folder " + m_DataDir + " cannot be locked: " + LastError());
        return Claim::Unusable;
    }
    return Claim::Ok;
}

std::string DiskFileSystem::LastError() const {
    switch (t_LastErrno) {
        case 0: return {};
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "no permission to write there";
        case ENOTDIR: return "the data folder is not a folder";
        default: return std::strerror(t_LastErrno);
    }
}

std::string DiskFileSystem::DataDir() const { return m_DataDir; }

std::optional<std::string> DiskFileSystem::Read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read at its size in one piece (a kept picture is megabytes, read at every start); a file
    // that grows meanwhile is read on to its end, one that shrinks is cut where it ends.
    std::string out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    char more[16384];
    for (;;) {
        const bool room = have < out.size();
        const ssize_t n = room ? ::read(fd, &out[have], out.size() - have) : ::read(fd, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;  // includes EISDIR for a folder
        }
        if (n == 0) break;
        if (!room) out.append(more, static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(have);
    return out;
}

bool DiskFileSystem::MakeFolder(const std::string& path) { return MakeFolders(path) || Fail(errno); }

bool DiskFileSystem::WriteAtomic(const std::string& path, const std::string& bytes, bool sync) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT && FolderOf(path) == m_DataDir) {
        // The data folder was removed under us: make it again (and take its lock again); the
        // caller writes its whole file.
        if (MakeFolders(m_DataDir)) {
            if (m_LockFd >= 0) TakeLock();
            fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        } else if (errno == EEXIST) {
            errno = ENOTDIR;  // a file stands where the folder was
        }
    }
    if (fd < 0) return Fail(errno);  // nothing was created
    bool ok = WriteAll(fd, bytes);
    if (ok && sync) ok = ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && !Replace(tmp, path, sync)) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Fail(err);
    }
    if (sync && !SyncFolder(FolderOf(path))) return Fail(errno);
    t_LastErrno = 0;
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
