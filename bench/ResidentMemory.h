#pragma once
// Resident memory of this process (Linux), read from /proc/self/smaps and summed by the kind of
// mapping, and the heap as malloc sees it. Shared by frame_bench and bare_loop so both break
// their figures down the same way. Elsewhere every figure reads -1.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

/// Resident memory now (VmRSS of /proc/self/status), in MiB, or -1.
inline double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return -1;
}

/// Resident KiB by kind of mapping: "heap" (the main arena), "malloc arenas" (other threads'),
/// "thread stacks", "stack", "shared memory" (SysV/shm/memfd: a window's pixels shared with
/// the X server), "libraries" (file-backed code and data), "other files", "anonymous" (the rest:
/// large allocations and libraries' own maps), with "total".
inline std::map<std::string, long> ResidentByKind() {
    struct Map {
        unsigned long start = 0, end = 0;
        std::string perms, name;
        long rss = 0;
    };
    std::vector<Map> maps;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const char c = line[0];
        const bool header = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        const auto colon = line.find(':');
        if (header && (colon == std::string::npos || line.find('-') < colon)) {
            Map m;
            std::istringstream ls(line);
            std::string range, offset, dev, inode;
            ls >> range >> m.perms >> offset >> dev >> inode;
            std::getline(ls, m.name);
            const auto first = m.name.find_first_not_of(' ');
            m.name = first == std::string::npos ? "" : m.name.substr(first);
            const auto dash = range.find('-');
            m.start = std::strtoul(range.substr(0, dash).c_str(), nullptr, 16);
            m.end = std::strtoul(range.substr(dash + 1).c_str(), nullptr, 16);
            maps.push_back(m);
        } else if (!maps.empty() && line.compare(0, 4, "Rss:") == 0) {
            maps.back().rss = std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    std::map<std::string, long> kinds;
    constexpr unsigned long kArenaSize = 64ul << 20;  // glibc's reserve for a thread's arena (64-bit)
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const Map& m = maps[i];
        std::string kind;
        const std::size_t size = m.end - m.start;
        if (m.name == "[heap]") {
            kind = "heap";
        } else if (m.name == "[stack]") {
            kind = "stack";
        } else if (m.name.rfind("/SYSV", 0) == 0 || m.name.rfind("/dev/shm", 0) == 0 ||
                   m.name.rfind("/memfd:", 0) == 0) {
            kind = "shared memory";
        } else if (m.name.find(".so") != std::string::npos) {
            kind = "libraries";
        } else if (!m.name.empty() && m.name[0] == '/') {
            kind = "other files";
        } else if (!m.name.empty()) {
            kind = "other";  // [vdso], [vvar], ...
        } else if (m.start % kArenaSize == 0 && m.perms[0] == 'r' && i + 1 < maps.size() &&
                   maps[i + 1].start == m.end && maps[i + 1].perms == "---p" &&
                   maps[i + 1].end - m.start == kArenaSize) {
            kind = "malloc arenas";  // the used head of a 64 MiB reserve, the rest unreadable
        } else if (m.start % kArenaSize == 0 && size == kArenaSize && m.perms[0] == 'r') {
            kind = "malloc arenas";
        } else if (m.perms[0] == 'r' && i > 0 && maps[i - 1].end == m.start && maps[i - 1].perms == "---p" &&
                   maps[i - 1].end - maps[i - 1].start == 4096 && size >= (1ul << 20)) {
            kind = "thread stacks";  // a guard page below
        } else {
            kind = "anonymous";
        }
        kinds[kind] += m.rss;
        kinds["total"] += m.rss;
    }
    return kinds;
}

/// The breakdown by kind in MiB, one line each, then malloc's own account of the heap (in use,
/// free but kept, mapped on its own); every line starts with `tag`.
inline std::string ResidentBreakdown(const char* tag) {
    std::string out;
    char line[160];
    for (const auto& [kind, kb] : ResidentByKind()) {
        std::snprintf(line, sizeof line, "%s %-14s %7.1f MiB\n", tag, kind.c_str(), kb / 1024.0);
        out += line;
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 mi = mallinfo2();
    std::snprintf(line, sizeof line, "%s malloc: %.1f MiB in use, %.1f MiB free in arenas, %.1f MiB in own maps\n", tag,
                  mi.uordblks / 1048576.0, mi.fordblks / 1048576.0, mi.hblkhd / 1048576.0);
    out += line;
#endif
    return out;
}

}  // namespace bench
