#pragma once
// Files in a browser: the page's localStorage for what must last, page memory for pictures.
#include <string>

#include "platform/FileSystem.h"

namespace plat::web {

/// plat::FileSystem over window.localStorage. A file is one item, its key "quillmere:" followed
/// by the path, its bytes kept one character each (any bytes round-trip). A write is a single
/// setItem, so it replaces the old contents whole or not at all: the store holds the old or the
/// new file, never half of one; `sync` asks nothing more (the browser writes its storage to disk
/// by itself). Pictures (paths ending in ".png" or ".png.tmp") stay in page memory instead and are
/// gone with the page: they are screenshots made to be shared or fetched at once, and too large
/// for the storage quota. A full quota or disabled storage makes writes fail (old file kept).
class WebFileSystem : public FileSystem {
public:
    /// Uses `dataDir` (a trailing slash is dropped; "/quillmere" when empty) as the data folder.
    explicit WebFileSystem(std::string dataDir);

    std::string DataDir() const override { return m_DataDir; }
    std::optional<std::string> Read(const std::string& path) override;
    bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) override;
    /// Moves the contents (between storage and page memory as the names say); false when `from`
    /// is missing or the write fails (then `from` stays).
    bool Rename(const std::string& from, const std::string& to) override;
    /// True when the file is gone afterwards (a missing file included).
    bool Remove(const std::string& path) override;
    bool Exists(const std::string& path) override;

    /// True when `path` is kept in page memory rather than in localStorage.
    static bool InMemory(const std::string& path);

private:
    std::string m_DataDir;
};

}  // namespace plat::web
