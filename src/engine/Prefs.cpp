#include "engine/Prefs.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <utility>
#include <vector>
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace eng {
namespace {

using Json = nlohmann::json;

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Shortest text that reads back as the same number, always with a fractional part ("3.0",
// "1.0e+20"), so the file shows it is a float. A double that is exactly a float is written with
// the float's shortest digits, so 0.1f is "0.1".
std::string FormatFloat(double d) {
    if (!std::isfinite(d)) return "null";
    std::string text;
    if (std::fabs(d) <= FLT_MAX && static_cast<double>(static_cast<float>(d)) == d) {
        text = fmt::format("{}", static_cast<float>(d));
    } else {
        text = fmt::format("{}", d);
    }
    if (text.find('.') == std::string::npos) {
        const auto e = text.find('e');
        text.insert(e == std::string::npos ? text.size() : e, ".0");
    }
    return text;
}

// The value as an int when it is a JSON integer within int range.
bool ReadInt(const Json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

// Just below 2^128: the smallest double magnitude that rounds to an infinite float.
constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;

// The value as a float when it is a JSON number that rounds to a finite float.
bool ReadFloat(const Json& value, float& out) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= kFloatOverflow) return false;
        // The text of FLT_MAX ("3.4028235e+38") reads as a double just above it; it still means it.
        if (d > FLT_MAX) {
            out = FLT_MAX;
        } else if (d < -FLT_MAX) {
            out = -FLT_MAX;
        } else {
            out = static_cast<float>(d);
        }
        return true;
    }
    if (value.is_number_unsigned()) {
        out = static_cast<float>(value.get<std::uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<float>(value.get<std::int64_t>());
        return true;
    }
    return false;
}

// Reads the string token starting at text[i] == '"'; i ends past its closing quote. False when
// the text ends inside it.
bool ScanString(const std::string& text, std::size_t& i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            ++i;
            return true;
        }
    }
    return false;
}

// Steps over one value token at text[i] (a string, a nested object or list, or a bare number or
// word); false when the text ends inside it.
bool ScanValue(const std::string& text, std::size_t& i) {
    const std::size_t n = text.size();
    if (i < n && text[i] == '"') return ScanString(text, i);
    if (i < n && (text[i] == '{' || text[i] == '[')) {
        int depth = 0;
        while (i < n) {
            const char c = text[i];
            if (c == '"') {
                if (!ScanString(text, i)) return false;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) {
                ++i;
                return true;
            }
            ++i;
        }
        return false;
    }
    while (i < n && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != ' ' && text[i] != '\n' &&
           text[i] != '\r' && text[i] != '\t')
        ++i;
    return i < n;
}

// What a damaged file still holds: each "key":value pair of the top-level object that reads
// whole on its own. A pair that does not (a bad byte, a lone surrogate escape, a value cut off
// by the end of the file) is left out, and the scan picks up again at the next pair.
Json Salvage(const std::string& text) {
    Json out = Json::object();
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
    };
    // The next pair starts at the next comma and quote (nested quotes are escaped in a text).
    auto resync = [&] {
        const std::size_t next = text.find(",\"", i);
        i = next == std::string::npos ? n : next + 1;
    };
    blanks();
    if (i < n && text[i] == '{') ++i;
    while (i < n) {
        blanks();
        if (i >= n || text[i] == '}') break;
        if (text[i] == ',') {
            ++i;
            continue;
        }
        if (text[i] != '"') {
            resync();
            continue;
        }
        const std::size_t keyStart = i;
        if (!ScanString(text, i)) break;
        const Json key = Json::parse(text.substr(keyStart, i - keyStart), nullptr, false);
        blanks();
        if (key.is_discarded() || !key.is_string() || i >= n || text[i] != ':') {
            resync();
            continue;
        }
        ++i;
        blanks();
        const std::size_t valueStart = i;
        const bool whole = ScanValue(text, i);
        const std::size_t valueEnd = i;
        blanks();
        if (!whole || i >= n) break;  // a value the end of the file cut off may still parse: not trusted
        Json value = Json::parse(text.substr(valueStart, valueEnd - valueStart), nullptr, false);
        if (!value.is_discarded()) out[key.get<std::string>()] = std::move(value);
        if (text[i] != ',' && text[i] != '}') resync();
    }
    return out;
}

}  // namespace

Prefs::Prefs(plat::FileSystem& fs, std::string path, LogFn log)
    : m_Files(fs), m_Path(std::move(path)), m_Log(std::move(log)) {
    if (!m_Log) {
        m_Log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
}

bool Prefs::Load() {
    m_Values = Json::object();
    m_Dirty = false;
    m_Unsynced = false;
    m_Failing = false;
    m_Problem.clear();
    const std::optional<std::string> bytes = m_Files.Read(m_Path);
    if (!bytes && !m_Files.Exists(m_Path)) return true;
    if (bytes) {
        Json parsed = Json::parse(*bytes, nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            m_Values = std::move(parsed);
            return true;
        }
    }
    // Damaged: keep what still reads, and take the rest from the last synced generation.
    Json kept = bytes ? Salvage(*bytes) : Json::object();
    const std::size_t salvaged = kept.size();
    std::size_t fromSynced = 0;
    if (const std::optional<std::string> synced = m_Files.Read(SyncedPath())) {
        Json older = Json::parse(*synced, nullptr, false);
        if (older.is_discarded() || !older.is_object()) older = Salvage(*synced);
        for (auto it = older.begin(); it != older.end(); ++it) {
            if (kept.contains(it.key())) continue;
            kept[it.key()] = *it;
            ++fromSynced;
        }
    }
    MoveAside(bytes);
    if (salvaged + fromSynced > 0) {
        m_Log(fmt::format("prefs: {} keys read from the damaged file, {} from the last synced copy {}", salvaged,
                          fromSynced, SyncedPath()));
    }
    m_Values = std::move(kept);
    m_Dirty = !m_Values.empty();  // the next frame writes a whole file again
    return false;
}

void Prefs::MoveAside(const std::optional<std::string>& bytes) {
    std::string aside = m_Path + ".corrupt";
    for (int n = 1; m_Files.Exists(aside); ++n) {
        if (n > 100000) {
            m_Log(fmt::format("prefs: {} is unreadable and no free name to keep it aside", m_Path));
            return;
        }
        aside = fmt::format("{}.corrupt.{}", m_Path, n);
    }
    // A rename keeps the bytes exactly; when it fails, a copy of what could be read is the fallback.
    const bool kept = m_Files.Rename(m_Path, aside) || (bytes && m_Files.WriteAtomic(aside, *bytes, true));
    if (kept) {
        m_Log(fmt::format("prefs: {} is not a readable JSON object; kept as {}", m_Path, aside));
    } else {
        m_Log(fmt::format("prefs: {} is not a readable JSON object and could not be kept aside", m_Path));
    }
}

int Prefs::GetInt(const std::string& key, int def) const {
    const auto it = m_Values.find(key);
    int value = 0;
    return it != m_Values.end() && ReadInt(*it, value) ? value : def;
}

void Prefs::SetInt(const std::string& key, int value) {
    const auto it = m_Values.find(key);
    int old = 0;
    if (it != m_Values.end() && ReadInt(*it, old) && old == value) return;
    Change(key, Json(value));
}

float Prefs::GetFloat(const std::string& key, float def) const {
    const auto it = m_Values.find(key);
    float value = 0;
    return it != m_Values.end() && ReadFloat(*it, value) ? value : def;
}

void Prefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) return;
    const auto it = m_Values.find(key);
    float old = 0;
    // Only a stored float counts as the same: an int 3 becomes the float 3.0.
    if (it != m_Values.end() && it->is_number_float() && ReadFloat(*it, old) && old == value) return;
    Change(key, Json(static_cast<double>(value)));
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    const auto it = m_Values.find(key);
    return it != m_Values.end() && it->is_string() ? it->get<std::string>() : def;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    const auto it = m_Values.find(key);
    if (it != m_Values.end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
    Change(key, Json(value));
}

bool Prefs::HasKey(const std::string& key) const { return m_Values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
    if (m_Values.erase(key) != 0) m_Dirty = true;
}

void Prefs::DeleteAll() {
    if (m_Values.empty()) return;
    m_Values = Json::object();
    m_Dirty = true;
}

void Prefs::Change(const std::string& key, Json value) {
    m_Values[key] = std::move(value);
    m_Dirty = true;
}

void Prefs::EndOfFrame() {
    TakeOutcomes();
    if (!m_Dirty && !m_Unsynced) return;
    const bool timed = m_SyncClock && (m_SyncPeriod > 0 || m_WriteGap > 0);
    const double now = timed ? m_SyncClock() : 0;
    if (m_SyncPeriod > 0 && timed && now - m_LastSync >= m_SyncPeriod) {
        m_LastSync = now;
        m_LastWrite = now;
        Write(true);
        return;
    }
    if (!m_Dirty) return;
    if (m_WriteGap > 0 && timed && now - m_LastWrite < m_WriteGap) {
        m_HeldBack = true;  // a later frame writes the newest state
        return;
    }
    m_LastWrite = now;
    Write(false);
}

bool Prefs::Save() {
    if (m_SyncClock) m_LastSync = m_SyncClock();
    // A file that went missing (its folder removed) is written again whole.
    if (!m_Dirty && !m_Unsynced && (m_Values.empty() || m_Files.Exists(m_Path))) return true;
    return Write(true);
}

void Prefs::SyncEvery(double seconds, std::function<double()> now) {
    m_SyncPeriod = seconds;
    m_SyncClock = std::move(now);
    if (m_SyncClock) m_LastSync = m_SyncClock();
}

std::string Prefs::Encode() const {
    std::string out = "{";
    bool first = true;
    for (auto it = m_Values.begin(); it != m_Values.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += Dump(Json(it.key()));
        out += ':';
        out += it->is_number_float() ? FormatFloat(it->get<double>()) : Dump(*it);
    }
    out += "}\n";
    return out;
}

// One write: the file's text; whether the file itself is written (it changed) and whether the
// flushed copy is made from it (a sync).
struct Prefs::Job {
    std::string text;
    bool main = false, sync = false;
};

struct Prefs::Outcome {
    bool main = false, mainOk = false, sync = false, syncOk = false;
    std::string problem;
};

namespace {

// Carries out a job on the calling thread. A sync writes the file too when it went missing (its
// folder removed), so the whole state is on the disk again.
template <typename JobT, typename OutcomeT>
OutcomeT Perform(plat::FileSystem& fs, const std::string& path, const std::string& synced, const JobT& job) {
    OutcomeT o;
    o.main = job.main || (job.sync && !fs.Exists(path));
    o.sync = job.sync;
    bool ok = true;
    if (o.main) {
        o.mainOk = ok = fs.WriteAtomic(path, job.text, false);
    }
    if (o.sync && ok) {
        o.syncOk = ok = fs.WriteAtomic(synced, job.text, true);
    }
    if (!ok) {
        o.problem = fs.LastError();
        if (o.problem.empty()) o.problem = "the file could not be written";
    }
    return o;
}

}  // namespace

#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
// The store's writer thread: one job waiting at most (a newer one replaces it, keeping what
// either asked for), written in order; what came of each waits for the main thread.
struct Prefs::Background {
    std::mutex m;
    std::condition_variable wake, idle;
    bool stop = false;
    bool waiting = false, busy = false;
    Job job;
    std::vector<Outcome> outcomes;
    std::thread thread;

    Background(plat::FileSystem& fs, const std::string& path, const std::string& synced) {
        thread = std::thread([this, &fs, path, synced] {
            std::unique_lock<std::mutex> lock(m);
            for (;;) {
                wake.wait(lock, [this] { return stop || waiting; });
                if (!waiting) return;  // stopped, and nothing left to write
                const Job next = std::move(job);
                job = Job{};
                waiting = false;
                busy = true;
                lock.unlock();
                Outcome o = Perform<Job, Outcome>(fs, path, synced, next);
                lock.lock();
                busy = false;
                outcomes.push_back(std::move(o));
                idle.notify_all();
            }
        });
    }
    ~Background() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
};

void Prefs::WriteInBackground() {
    if (!m_Background) m_Background = std::make_unique<Background>(m_Files, m_Path, SyncedPath());
}

void Prefs::TakeOutcomes() {
    if (!m_Background) return;
    std::vector<Outcome> done;
    {
        std::lock_guard<std::mutex> lock(m_Background->m);
        done.swap(m_Background->outcomes);
    }
    for (const Outcome& o : done) Taken(o);
}

bool Prefs::Settle() {
    if (m_HeldBack && m_Dirty) Write(false);
    if (m_Background) {
        std::unique_lock<std::mutex> lock(m_Background->m);
        m_Background->idle.wait(lock, [this] { return !m_Background->waiting && !m_Background->busy; });
    }
    TakeOutcomes();
    return !m_Dirty;
}
#else
struct Prefs::Background {};
void Prefs::WriteInBackground() {}
void Prefs::TakeOutcomes() {}
bool Prefs::Settle() {
    if (m_HeldBack && m_Dirty) Write(false);
    return !m_Dirty;
}
#endif

Prefs::~Prefs() = default;

bool Prefs::Write(bool sync) {
    Job job;
    job.text = Encode();
    job.main = m_Dirty;
    job.sync = sync;
    // Taken as written when handed over: a failure comes back as a dirty (or unsynced) store.
    m_Dirty = false;
    m_HeldBack = false;
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
    if (m_Background) {
        {
            std::lock_guard<std::mutex> lock(m_Background->m);
            Job& waiting = m_Background->job;
            if (m_Background->waiting) {  // the newer text replaces it, keeping what it asked for
                job.main = job.main || waiting.main;
                job.sync = job.sync || waiting.sync;
            }
            m_Unsynced = !job.sync && (m_Unsynced || job.main);
            waiting = std::move(job);
            m_Background->waiting = true;
        }
        m_Background->wake.notify_one();
        return true;
    }
#endif
    m_Unsynced = !sync && (m_Unsynced || job.main);
    const Outcome o = Perform<Job, Outcome>(m_Files, m_Path, SyncedPath(), job);
    Taken(o);
    return !m_Failing;
}

void Prefs::Taken(const Outcome& o) {
    const bool ok = (!o.main || o.mainOk) && (!o.sync || o.syncOk);
    if (o.main && !o.mainOk) m_Dirty = true;
    if (!ok) m_Unsynced = true;  // the next sync tries again
    if (!ok) {
        if (!m_Failing || m_Problem != o.problem) {
            m_Log(fmt::format("prefs: could not write {}: {}; trying again every frame", m_Path, o.problem));
        }
        m_Failing = true;
        m_Problem = o.problem;
        return;
    }
    if (m_Failing) m_Log(fmt::format("prefs: {} written again", m_Path));
    m_Failing = false;
    m_Problem.clear();
    if (o.main && onWrite) onWrite();
}

}  // namespace eng
