#pragma once
// The file seam: the app's data folder and whole-file reads and atomic writes.
#include <optional>
#include <string>

namespace plat {

/// Whole-file access. Paths are plain file paths; callers build them from DataDir().
class FileSystem {
public:
    virtual ~FileSystem() = default;
    /// The app's data folder, ending without a slash; created when missing.
    virtual std::string DataDir() const = 0;
    /// The whole file, or nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    /// Writes `bytes` to `path` atomically: a temporary file beside it, then a rename over the
    /// old one, so a crash leaves the old or the new file. With `sync` the data and the folder
    /// are flushed to the disk (fsync) before returning. Returns false on any failure, in which
    /// case the old file is untouched.
    virtual bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) = 0;
    /// Renames a file (replacing the target). Returns false on failure.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    /// Removes a file; a missing file is success.
    virtual bool Remove(const std::string& path) = 0;
    /// True when the file exists.
    virtual bool Exists(const std::string& path) = 0;
    /// Makes the folder `path` (and the ones above it) when missing; true when it is there. A
    /// store that keeps no folders (memory, the browser's) has nothing to make.
    virtual bool MakeFolder(const std::string& path) {
        (void)path;
        return true;
    }
    /// Why the last call that failed on this thread failed, in a player's words ("the disk is
    /// full"); empty when nothing is known.
    virtual std::string LastError() const { return {}; }
};

}  // namespace plat
