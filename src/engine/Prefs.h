#pragma once
// The preference store: ints, floats and texts by key, kept in one JSON file in the data folder.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"

namespace eng {

/// Key → value store saved as one JSON object (keys sorted, one line): an int is a JSON integer,
/// a float a JSON number that always shows a fractional part ("3.0"), a text a JSON string.
/// Changes mark the store dirty; EndOfFrame() writes them together, atomically (write, rename),
/// once a frame, with no disk flush. A sync keeps a flushed copy of the file beside it
/// ("<path>.synced", the last synced generation): on Save() (the explicit save, pause, focus
/// loss, quit) and at most every SyncEvery() seconds while changes come. A kill loses nothing
/// written; a power cut loses at most what came after the last sync. Values of other JSON types
/// found in the file are kept and written back as they were. Main thread only (the writes may go
/// to a thread of the store's own: WriteInBackground).
class Prefs {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// A store backed by the file `path` of `fs` (normally fs.DataDir() + "/prefs.json"); `fs`
    /// must outlive the store. `log` receives one line per problem (empty: standard error).
    /// Starts empty; call Load() to read the file.
    Prefs(plat::FileSystem& fs, std::string path, LogFn log = {});
    /// Finishes the writes handed to the background (their outcome is not taken in).
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Replaces the contents with the file's. A missing file gives an empty store (true). A file
    /// that cannot be read whole (a bad byte, a torn end) keeps every key whose value still
    /// reads; the others come from the last synced generation when it has them. The bad file is
    /// renamed aside to "<path>.corrupt" (or ".corrupt.1", ".corrupt.2", ... when taken), logged
    /// once, and the store is dirty when it holds anything, so the next frame writes it (false).
    bool Load();

    /// The int under `key`; `def` unless the stored value is a JSON integer within int range.
    int GetInt(const std::string& key, int def = 0) const;
    /// Stores an int; marks the store dirty unless the same int is already there.
    void SetInt(const std::string& key, int value);
    /// The float under `key`; any JSON number counts, `def` for other types or beyond float range.
    float GetFloat(const std::string& key, float def = 0.f) const;
    /// Stores a float; marks dirty unless the same float is there. NaN and infinities are ignored
    /// (JSON cannot hold them).
    void SetFloat(const std::string& key, float value);
    /// The text under `key`; `def` unless the stored value is a JSON string.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    /// Stores a text (UTF-8; invalid bytes are written to the file as U+FFFD); marks dirty unless
    /// the same text is there.
    void SetString(const std::string& key, const std::string& value);
    /// True when anything, of any type, is stored under `key`.
    bool HasKey(const std::string& key) const;
    /// Removes `key`; marks dirty when it was there.
    void DeleteKey(const std::string& key);
    /// Removes every key; marks dirty when the store was not empty.
    void DeleteAll();

    /// Called by the engine at the end of every frame: writes the file once (no disk flush) when
    /// the store is dirty, and syncs when the last sync is SyncEvery() seconds old and something
    /// came since. A failed write keeps the store dirty, so the next frame tries again.
    void EndOfFrame();
    /// The explicit save (also on pause, focus loss and quit): writes what is dirty and syncs
    /// (the flushed copy, and the file again if it went missing). True when all is on the disk
    /// (at once true when written in the background: a failure comes back later).
    bool Save();
    /// Syncs at most every `seconds` of `now` (a monotonic clock in seconds, called once a frame
    /// while anything is unsynced); 0 or no clock: only Save() syncs.
    void SyncEvery(double seconds, std::function<double()> now);
    /// Between syncs, writes the file at most once every `seconds` of the SyncEvery() clock: a
    /// change that comes sooner stays dirty and a later frame writes the newest state (a sync,
    /// Save() and Settle() write it at once). For a bot playing thousands of moves a real second;
    /// 0 (the default) or no clock: every frame that changed something writes.
    void WriteAtMostEvery(double seconds) { m_WriteGap = seconds; }

    /// From now on the file is written on a thread of the store's own, so no frame waits for the
    /// disk: EndOfFrame() and Save() hand the text over and return (a write handed over while
    /// another is waiting to start replaces it, keeping the sync of either). What came of each
    /// write is taken in on this thread at the next EndOfFrame() or Settle(): a failed one is
    /// logged and the store is dirty (or unsynced) again, onWrite runs for each that succeeded.
    /// `fs` must take writes from another thread. Does nothing where there are no threads.
    void WriteInBackground();
    /// Hands over a change WriteAtMostEvery() held back, then waits until every write handed
    /// over is done and takes in what came of them (at once when nothing is written in the
    /// background). True when no change is left unwritten.
    bool Settle();

    /// True when there are changes not yet written (or handed over).
    bool Dirty() const { return m_Dirty; }
    /// True when the last write or sync failed (the store keeps trying every frame).
    bool Failing() const { return m_Failing; }
    /// Why writes are failing, in a player's words ("the disk is full"); empty when they are not.
    const std::string& Problem() const { return m_Problem; }
    /// The file path given at construction.
    const std::string& Path() const { return m_Path; }
    /// The flushed copy of the file: the last synced generation.
    std::string SyncedPath() const { return m_Path + ".synced"; }
    /// Every key and value as stored (a JSON object), for inspection.
    nlohmann::json Snapshot() const { return m_Values; }
    /// The file text the store would write now: one line and a newline.
    std::string Encode() const;

    /// Called after each successful write of the file (not after failed ones, nor for syncs that
    /// only refresh the flushed copy).
    std::function<void()> onWrite;

private:
    struct Background;
    struct Job;
    struct Outcome;
    bool Write(bool sync);
    // What came of the background writes finished since the last call.
    void TakeOutcomes();
    // Takes in one write's outcome: dirty or unsynced again on failure, logs a streak of
    // failures once, tells onWrite of a written file.
    void Taken(const Outcome& o);
    void MoveAside(const std::optional<std::string>& bytes);
    void Change(const std::string& key, nlohmann::json value);

    plat::FileSystem& m_Files;
    std::string m_Path;
    LogFn m_Log;
    nlohmann::json m_Values = nlohmann::json::object();
    bool m_Dirty = false;
    bool m_Unsynced = false;  // the file was written since the last sync
    bool m_Failing = false;   // inside a streak of failed writes (logged once)
    std::string m_Problem;
    double m_SyncPeriod = 0;
    std::function<double()> m_SyncClock;
    double m_LastSync = 0;
    double m_WriteGap = 0;
    double m_LastWrite = -std::numeric_limits<double>::infinity();
    bool m_HeldBack = false;  // a change waits for the write gap to pass
    std::unique_ptr<Background> m_Background;
};

}  // namespace eng
