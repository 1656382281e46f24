/*
 * Keeps files as localStorage items or, for picture names, as byte arrays in the page's memFiles
 * map. Each operation asks InMemory about the path and hands the answer to a small script
 * function, so the name alone decides where a file lives. Script exceptions from the storage are
 * caught and come back as failure codes. Rename is built from Read, WriteAtomic and Remove, which
 * lets it move a file between the two stores.
 */
#include "platform/web/WebFileSystem.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

// clang-format off
// Reads a file into a malloc"d buffer (the caller frees it); -1 when missing or unreadable.
EM_JS(int, qm_file_read, (const char* path, int memory, std::uint8_t** out), {
    const qm = Module.qm;
    const p = UTF8ToString(path);
    let bytes = null;
    if (memory) {
        bytes = qm.memFiles.get(p) || null;
    } else {
        let s = null;
        try { s = window.localStorage.getItem(qm.prefix + p); } catch (e) { return -1; }
        // Only null means a missing item; an empty file is a string of length 0 and is read as
        // such.
        if (s === null) return -1;
        bytes = new Uint8Array(s.length);
        for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i) & 255;
    }
    if (bytes === null) return -1;
    const buf = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, buf);
    HEAPU32[out >> 2] = buf;
    return bytes.length;
});
// slice() copies the bytes out of the program's memory, so the map entry doesn't depend on the
// caller's buffer.
EM_JS(int, qm_file_write, (const char* path, int memory, const std::uint8_t* bytes, int n), {
    const qm = Module.qm;
    const p = UTF8ToString(path);
    if (memory) { qm.memFiles.set(p, HEAPU8.slice(bytes, bytes + n)); return 1; }
    try { window.localStorage.setItem(qm.prefix + p, qm.bytesToString(bytes, n)); } catch (e) { return 0; }
    return 1;
});
EM_JS(int, qm_file_exists, (const char* path, int memory), {
    const qm = Module.qm;
    const p = UTF8ToString(path);
    if (memory) return qm.memFiles.has(p) ? 1 : 0;
    try { return window.localStorage.getItem(qm.prefix + p) !== null ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(int, qm_file_remove, (const char* path, int memory), {
    const qm = Module.qm;
    const p = UTF8ToString(path);
    if (memory) { qm.memFiles.delete(p); return 1; }
    try { window.localStorage.removeItem(qm.prefix + p); } catch (e) { return 0; }
    return 1;
});
// clang-format on

namespace plat::web {

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// "/saves//" becomes "/saves", while a lone "/" stays as it is because the loop stops at one
// character.
WebFileSystem::WebFileSystem(std::string dataDir) : m_DataDir(std::move(dataDir)) {
    while (m_DataDir.size() > 1 && m_DataDir.back() == '/') m_DataDir.pop_back();
    if (m_DataDir.empty()) m_DataDir = "/quillmere";
}

bool WebFileSystem::InMemory(const std::string& path) { return EndsWith(path, ".png") || EndsWith(path, ".png.tmp"); }

std::optional<std::string> WebFileSystem::Read(const std::string& path) {
    std::uint8_t* buf = nullptr;
    const int n = qm_file_read(path.c_str(), InMemory(path) ? 1 : 0, &buf);
    // A negative result comes before any allocation in the script, so there is nothing to free on
    // this path. An empty file still gets a one-byte buffer, freed below.
    if (n < 0) return std::nullopt;
    std::string out(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    std::free(buf);
    return out;
}

bool WebFileSystem::WriteAtomic(const std::string& path, const std::string& bytes, bool /*sync*/) {
    return qm_file_write(path.c_str(), InMemory(path) ? 1 : 0, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         static_cast<int>(bytes.size())) != 0;
}

bool WebFileSystem::Rename(const std::string& from, const std::string& to) {
    // Without this the steps below would write the file onto itself and then delete it.
    if (from == to) return Exists(from);
    std::optional<std::string> bytes = Read(from);
    if (!bytes || !WriteAtomic(to, *bytes, true)) return false;
    // The source goes only after the copy is written, so a failed write loses nothing; for a
    // moment both names exist.
    Remove(from);
    return true;
}

bool WebFileSystem::Remove(const std::string& path) { return qm_file_remove(path.c_str(), InMemory(path) ? 1 : 0) != 0; }

bool WebFileSystem::Exists(const std::string& path) { return qm_file_exists(path.c_str(), InMemory(path) ? 1 : 0) != 0; }

}  // namespace plat::web
