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
    const std::optional<std::string> bytes = m_Files.Read(m_Path);
    if (!bytes) {
        if (!m_Files.Exists(m_Path)) return true;
        MoveAside(bytes);
        return false;
    }
    Json parsed = Json::parse(*bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        MoveAside(bytes);
        return false;
    }
    m_Values = std::move(parsed);
    return true;
}

void Prefs::MoveAside(const std::optional<std::string>& bytes) {
    std::string aside = m_Path + ".corrupt";
    for (int n = 1; m_Files.Exists(aside); ++n) {
        if (n > 100000) {
            m_Log(fmt::format("prefs: {} is unreadable and no free name to keep it aside; starting on defaults",
                              m_Path));
            return;
        }
        aside = fmt::format("{}.corrupt.{}", m_Path, n);
    }
    // A rename keeps the bytes exactly; when it fails, a copy of what could be read is the fallback.
    const bool kept = m_Files.Rename(m_Path, aside) || (bytes && m_Files.WriteAtomic(aside, *bytes, true));
    if (kept) {
        m_Log(fmt::format("prefs: {} is not a readable JSON object; kept as {}, starting on defaults", m_Path,
                          aside));
    } else {
        m_Log(fmt::format("prefs: {} is not a readable JSON object and could not be kept aside; starting on "
                          "defaults",
                          m_Path));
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
    if (m_Dirty) Write(false);
}

bool Prefs::Save() {
    if (!m_Dirty && !m_Unsynced) return true;
    return Write(true);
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

#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
// The store's writer thread: one text waiting at most (a newer one replaces it), written in
// order; what came of each write waits for the main thread.
struct Prefs::Background {
    struct Outcome {
        bool ok, sync;
    };
    std::mutex m;
    std::condition_variable wake, idle;
    bool stop = false;
    bool waiting = false, busy = false;
    std::string text;
    bool sync = false;
    std::vector<Outcome> outcomes;
    std::thread thread;

    Background(plat::FileSystem& fs, const std::string& path) {
        thread = std::thread([this, &fs, path] {
            std::unique_lock<std::mutex> lock(m);
            for (;;) {
                wake.wait(lock, [this] { return stop || waiting; });
                if (!waiting) return;  // stopped, and nothing left to write
                const std::string bytes = std::move(text);
                const bool flush = sync;
                waiting = false;
                busy = true;
                lock.unlock();
                const bool ok = fs.WriteAtomic(path, bytes, flush);
                lock.lock();
                busy = false;
                outcomes.push_back(Outcome{ok, flush});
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
    if (!m_Background) m_Background = std::make_unique<Background>(m_Files, m_Path);
}

void Prefs::TakeOutcomes() {
    if (!m_Background) return;
    std::vector<Background::Outcome> done;
    {
        std::lock_guard<std::mutex> lock(m_Background->m);
        done.swap(m_Background->outcomes);
    }
    for (const Background::Outcome& o : done) {
        if (!o.ok) {
            // The store was taken as written when the text was handed over.
            m_Dirty = true;
            if (o.sync) m_Unsynced = true;  // the next Save() flushes again
        }
        Written(o.ok);
    }
}

bool Prefs::Settle() {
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
bool Prefs::Settle() { return !m_Dirty; }
#endif

Prefs::~Prefs() = default;

bool Prefs::Write(bool sync) {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
    if (m_Background) {
        std::string text = Encode();
        bool flush = sync;
        {
            std::lock_guard<std::mutex> lock(m_Background->m);
            flush = sync || (m_Background->waiting && m_Background->sync);
            m_Background->sync = flush;
            m_Background->text = std::move(text);
            m_Background->waiting = true;
        }
        m_Background->wake.notify_one();
        // Handed over: a failure comes back as a dirty store.
        m_Dirty = false;
        m_Unsynced = !flush;
        return true;
    }
#endif
    const bool ok = m_Files.WriteAtomic(m_Path, Encode(), sync);
    if (ok) {
        m_Dirty = false;
        m_Unsynced = !sync;
    }
    Written(ok);
    return ok;
}

void Prefs::Written(bool ok) {
    if (!ok) {
        if (!m_Failing) m_Log(fmt::format("prefs: could not write {}; trying again next frame", m_Path));
        m_Failing = true;
        return;
    }
    if (m_Failing) m_Log(fmt::format("prefs: {} written again", m_Path));
    m_Failing = false;
    if (onWrite) onWrite();
}

}  // namespace eng
