#pragma once
// Files on a POSIX disk: the app's data folder, whole-file reads, atomic replace by rename.
#include <string>

#include "platform/FileSystem.h"

namespace plat {

/// The FileSystem of desktop and headless runs. Atomic writes go through "<path>.tmp" beside the
/// target (one writer per data folder: Claim() makes sure of it), so the target is always the old
/// or the new file.
class DiskFileSystem : public FileSystem {
public:
    /// What Claim() found.
    enum class Claim { Ok, Unusable, Taken };

    /// Uses `dataDir` as the data folder (a trailing slash is dropped) and creates it with its
    /// parents when missing; a folder that cannot be made shows later as failing writes.
    explicit DiskFileSystem(std::string dataDir);
    /// Lets go of the folder's lock, if held.
    ~DiskFileSystem() override;
    DiskFileSystem(const DiskFileSystem&) = delete;
    DiskFileSystem& operator=(const DiskFileSystem&) = delete;

    /// Makes the data folder this process's own for its lifetime: checks that it is a folder
    /// that can be written (Unusable otherwise) and takes the lock file "quillmere.lock" in it
    /// (Taken when another process holds it). The lock dies with the process, however it ends.
    /// `why` gets a sentence for the player when the answer is not Ok.
    Claim ClaimFolder(std::string* why);

    /// The data folder as given, without a trailing slash.
    std::string DataDir() const override;
    /// The whole file; nullopt when it is missing, a folder, or a read fails.
    std::optional<std::string> Read(const std::string& path) override;
    /// Writes "<path>.tmp" (truncating any leftover), flushes it to disk when `sync`, puts it in
    /// the place of `path` in one step (unsynced: swapping the two names and removing the old
    /// file, which spares ext4's flush of a file renamed over another), then flushes the folder
    /// when `sync`. The data folder, removed while the game
    /// runs, is made again (and its lock taken again); other missing folders are not made. On a failure before the rename the
    /// temporary file is removed and `path` is untouched; a failed folder flush after the rename
    /// also reports false (the new file is then in place, but not known to be on the disk).
    bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) override;
    /// rename(2): replaces `to`; false when `from` is missing or the rename fails.
    bool Rename(const std::string& from, const std::string& to) override;
    /// unlink(2); true when the file is gone afterwards (a missing file included).
    bool Remove(const std::string& path) override;
    /// True when something (file or folder) exists at `path`.
    bool Exists(const std::string& path) override;
    /// mkdir -p.
    bool MakeFolder(const std::string& path) override;
    /// The last failure on this thread in a player's words ("the disk is full").
    std::string LastError() const override;

private:
    bool TakeLock();
    std::string m_DataDir;
    int m_LockFd = -1;
};

}  // namespace plat
