#include "game/StatsKeeper.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "platform/Services.h"

namespace qm {

namespace {
constexpr int kQuestCount = 22;  // quest ids 1 to 22

std::string Iso(std::int64_t local) { return plat::LocalDateTime::FromSeconds(local).ToIso(); }
}  // namespace

// A game on the side (the daily challenge) is not the player's game: the statistics skip it.
bool StatsKeeper::Following() {
    const GameManager* gm = GameManager::Registered();
    return Registered() && (!gm || gm->m_KeepsRecords);
}
void StatsKeeper::NoteGameStarted() {
    if (Following()) Registered()->GameStarted();
}
void StatsKeeper::NoteLinesCleared(int lines) {
    if (Following()) Registered()->LinesCleared(lines);
}
void StatsKeeper::NoteGameFinished(int score) {
    if (Following()) Registered()->GameFinished(score);
}

void StatsKeeper::OnSceneStart() {
    Register();
    Load();
}

StatsMoment StatsKeeper::Now() const {
    const plat::WallClock& clock = scene().services().wallClock();
    return StatsMoment{clock.Now().ToSeconds(), clock.UtcOffsetMinutes()};
}

void StatsKeeper::Counters(long& stars, long& rotations, long& quests) const {
    const eng::Prefs& prefs = scene().prefs();
    stars = std::max(0, prefs.GetInt(KeyString::KEY_STAR_COLLECT, 0));
    rotations = std::max(0, prefs.GetInt(KeyString::KEY_ROTATE, 0));
    quests = 0;
    for (int id = 1; id <= kQuestCount; ++id)
        if (prefs.GetInt(KeyString::ForQuest(KeyString::KEY_QUEST, id), 0) != 0) ++quests;
}

void StatsKeeper::SetAside(const char* key, const std::string& text) {
    eng::Prefs& prefs = scene().prefs();
    nlohmann::json list = nlohmann::json::array();
    if (prefs.HasKey(KEY_ASIDE)) {
        // An aside record that is itself unreadable is kept in the new one, not written over.
        const std::string old = StoredText(KEY_ASIDE);
        list = nlohmann::json::parse(old, nullptr, false);
        if (list.is_discarded() || !list.is_array()) list = nlohmann::json::array({{{"key", KEY_ASIDE}, {"text", old}}});
    }
    list.push_back({{"key", key}, {"at", Iso(Now().local)}, {"text", text}});
    while (list.size() > kAsideLimit) list.erase(list.begin());
    prefs.SetString(KEY_ASIDE, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    eng::Log::Infof("stats: an unreadable record under {} was set aside in {} ({} bytes); the rest is kept", key, KEY_ASIDE,
                    text.size());
}

std::string StatsKeeper::StoredText(const char* key) const {
    const eng::Prefs& prefs = scene().prefs();
    if (!prefs.HasKey(key)) return "";
    const std::string text = prefs.GetString(key, "");
    if (!text.empty()) return text;
    const nlohmann::json all = prefs.Snapshot();  // not a text: kept as its JSON
    const auto it = all.find(key);
    return it == all.end() || it->is_string() ? text : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void StatsKeeper::Load() {
    eng::Prefs& prefs = scene().prefs();
    m_Book = StatsBook{};
    bool rebuild = false;
    if (prefs.HasKey(KEY_HISTORY)) {
        const std::string text = StoredText(KEY_HISTORY);
        StatsCodec::HistoryRead read = StatsCodec::DecodeHistory(text);
        if (!read.readable) {
            SetAside(KEY_HISTORY, text);
            prefs.SetString(KEY_HISTORY, StatsCodec::EncodeHistory({}));
        } else {
            for (const std::string& bad : read.bad) SetAside(KEY_HISTORY, bad);
            m_Book.history = std::move(read.games);
            if (!read.bad.empty()) prefs.SetString(KEY_HISTORY, StatsCodec::EncodeHistory(m_Book.history));
        }
    }
    if (prefs.HasKey(KEY_TOTALS)) {
        const std::string text = StoredText(KEY_TOTALS);
        if (!StatsCodec::DecodeTotals(text, m_Book)) {
            SetAside(KEY_TOTALS, text);
            rebuild = true;
        }
    } else if (!m_Book.history.empty()) {
        rebuild = true;
    }
    if (rebuild) {
        m_Book.RebuildFromHistory();
        prefs.SetString(KEY_TOTALS, StatsCodec::EncodeTotals(m_Book));
    }
    m_Tally = GameTally{};
    bool tallyRead = false;
    if (prefs.HasKey(KEY_GAME)) {
        const std::string text = StoredText(KEY_GAME);
        tallyRead = StatsCodec::DecodeTally(text, m_Tally);
        if (!tallyRead) SetAside(KEY_GAME, text);
    }
    if (!tallyRead) {
        // Nothing known of the game about to be played or restored: it is followed from here.
        m_Tally = GameTally{};
        m_Tally.open = true;
        Counters(m_Tally.stars0, m_Tally.rotations0, m_Tally.quests0);
        SaveTally();
    }
}

void StatsKeeper::SaveTally() {
    scene().prefs().SetString(KEY_GAME, StatsCodec::EncodeTally(m_Tally));
    m_TallyDirty = false;
}

void StatsKeeper::SaveAll() {
    eng::Prefs& prefs = scene().prefs();
    prefs.SetString(KEY_TOTALS, StatsCodec::EncodeTotals(m_Book));
    prefs.SetString(KEY_HISTORY, StatsCodec::EncodeHistory(m_Book.history));
    SaveTally();
}

void StatsKeeper::OnPause(bool paused) {
    if (paused && m_TallyDirty) SaveTally();
}

void StatsKeeper::OnFocus(bool focused) {
    if (!focused && m_TallyDirty) SaveTally();
}

void StatsKeeper::GameStarted() {
    // A game begun before the last one had a move (nothing saved, no line) takes its place: a
    // game finished and the app closed before the next one's first move is one start, not two.
    if (m_Tally.open && m_Tally.counted && m_Tally.lines == 0 &&
        scene().prefs().GetString(KeyString::KEY_SAVE_GAME, "").empty())
        return;
    // After a finished game its end is the baseline (its last stars may still be in flight); a
    // game left unfinished (a restart) adds nothing, so the counters now are.
    GameTally t;
    t.open = true;
    t.counted = true;
    if (m_Tally.open) {
        Counters(t.stars0, t.rotations0, t.quests0);
    } else {
        t.stars0 = m_Tally.stars0;
        t.rotations0 = m_Tally.rotations0;
        t.quests0 = m_Tally.quests0;
    }
    m_Tally = t;
    m_Book.Started();
    scene().prefs().SetString(KEY_TOTALS, StatsCodec::EncodeTotals(m_Book));
    SaveTally();
}

void StatsKeeper::LinesCleared(int lines) {
    if (lines <= 0) return;
    m_Tally.lines += lines;
    m_Tally.biggest = std::max(m_Tally.biggest, lines);
    m_TallyDirty = true;
}

void StatsKeeper::GameFinished(int score) {
    if (!m_Tally.open) return;  // already recorded
    long stars = 0, rotations = 0, quests = 0;
    Counters(stars, rotations, quests);
    GameRecord r;
    r.score = std::max(0, score);
    r.lines = m_Tally.lines;
    r.biggest = m_Tally.biggest;
    r.stars = static_cast<int>(std::max(0L, stars - m_Tally.stars0));
    r.rotations = static_cast<int>(std::max(0L, rotations - m_Tally.rotations0));
    r.quests = static_cast<int>(std::max(0L, quests - m_Tally.quests0));
    r.at = Now();
    const GameRecord& kept = m_Book.Finish(r);
    // Closed: the next game counts from here (stars of this one still in flight land in it).
    m_Tally = GameTally{};
    m_Tally.stars0 = stars;
    m_Tally.rotations0 = rotations;
    m_Tally.quests0 = quests;
    SaveAll();
    const StatsFigures f = m_Book.Figures(r.at, scene().prefs().GetInt(KeyString::KEY_HIGH_SCORE, 0));
    scene().PushEvent("stats_recorded", {{"score", kept.score},
                                         {"lines", kept.lines},
                                         {"biggest", kept.biggest},
                                         {"stars", kept.stars},
                                         {"rotations", kept.rotations},
                                         {"quests", kept.quests},
                                         {"day", plat::LocalDateTime::FromSeconds(kept.day * 86400).ToIso().substr(0, 10)},
                                         {"finished", f.finished},
                                         {"days", f.days},
                                         {"currentStreak", f.currentStreak}});
    if (onRecorded) onRecorded(kept);
}

StatsFigures StatsKeeper::Figures() const { return m_Book.Figures(Now(), scene().prefs().GetInt(KeyString::KEY_HIGH_SCORE, 0)); }

}  // namespace qm
