#pragma once
// Files on a POSIX disk: the app's data folder, whole-file reads, atomic replace by rename.
#include <string>

#include "platform/FileSystem.h"

namespace plat {

/// The FileSystem of desktop and headless runs. Atomic writes go through "<path>.tmp" beside the
/// target (one writer per data folder is assumed), so the target is always the old or the new file.
class DiskFileSystem : public FileSystem {
public:
    /// Uses `dataDir` as the data folder (a trailing slash is dropped) and creates it with its
    /// parents when missing; a folder that cannot be made shows later as failing writes.
    explicit DiskFileSystem(std::string dataDir);

    /// The data folder as given, without a trailing slash.
    std::string DataDir() const override;
    /// The whole file; nullopt when it is missing, a folder, or a read fails.
    std::optional<std::string> Read(const std::string& path) override;
    /// Writes "<path>.tmp" (truncating any leftover), flushes it to disk when `sync`, renames it
    /// over `path`, then flushes the folder when `sync`. On a failure before the rename the
    /// temporary file is removed and `path` is untouched; a failed folder flush after the rename
    /// also reports false (the new file is then in place, but not known to be on the disk).
    bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) override;
    /// rename(2): replaces `to`; false when `from` is missing or the rename fails.
    bool Rename(const std::string& from, const std::string& to) override;
    /// unlink(2); true when the file is gone afterwards (a missing file included).
    bool Remove(const std::string& path) override;
    /// True when something (file or folder) exists at `path`.
    bool Exists(const std::string& path) override;

private:
    std::string m_DataDir;
};

}  // namespace plat
