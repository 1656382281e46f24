/*
 * Keeps the ten best scores in the preferences and mirrors them in the popup's rows. Scores come
 * in through Take or SubmitScore, and both offer the score, save the list and refill the rows.
 * Take also notes its frame and score, by which SubmitScore knows a game already entered.
 */
#include "ui/LocalLeaderboard.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"
#include "game/StatsKeeper.h"
#include "platform/Services.h"
#include "ui/UIManager.h"

namespace qm {

std::string LocalLeaderboard::DateText(std::int64_t local) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const plat::LocalDateTime t = plat::LocalDateTime::FromSeconds(local);
    // Months count from 1: 3 gives index 2, "Mar", while a 0 wraps to 11 instead of reading before
    // the table.
    return fmt::format("{} {}, {}", kMonths[(t.month - 1 + 12) % 12], t.day, t.year);
}

void LocalLeaderboard::OnSceneStart() {
    eng::Prefs& prefs = scene().prefs();
    if (!prefs.HasKey(KEY_TOP)) return;
    StatsKeeper* keeper = StatsKeeper::Registered();
    const std::string text = keeper ? keeper->StoredText(KEY_TOP) : prefs.GetString(KEY_TOP, "");
    int bad = 0;
    if (!m_Top.Decode(text, &bad) || bad > 0) {
        if (!keeper) {
            eng::Log::Infof("leaderboard: an unreadable list under {} was left as it is", KEY_TOP);
            return;
        }
        // The old text is set aside before Save, which overwrites the same key.
        keeper->SetAside(KEY_TOP, text);
        Save();
    }
}

void LocalLeaderboard::Save() { scene().prefs().SetString(KEY_TOP, m_Top.Encode()); }

void LocalLeaderboard::Take(const GameRecord& game) {
    m_Top.Offer(game.score, game.at.local);
    m_TakenFrame = scene().clock().FrameCount();
    m_TakenScore = game.score;
    Save();
    Fill();
}

void LocalLeaderboard::SubmitScore(int score) {
    // Both score and frame must match, and Take must have run first; an equal score in a later
    // frame is a new entry.
    if (score == m_TakenScore && scene().clock().FrameCount() == m_TakenFrame) return;  // that game is in already
    m_Top.Offer(score, scene().services().wallClock().Now().ToSeconds());
    Save();
    Fill();
}

void LocalLeaderboard::Show() {
    Fill();
    if (UIManager* ui = UIManager::Registered()) ui->ShowPopup(PopupName::PopupLeaderboard);
}

void LocalLeaderboard::Fill() {
    const std::vector<TopTen::Entry>& e = m_Top.Entries();
    const int newest = m_Top.NewestIndex();
    const bool glyphs = scene().prefs().GetInt(KeyString::KEY_SETTING_COLORBLIND, 0) == 1;
    if (m_Empty) m_Empty->SetActive(e.empty());
    if (m_Head) m_Head->SetActive(!e.empty());
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        Row& r = m_Rows[i];
        if (!r.root) continue;
        // Rows are reused: with four entries, the fifth row and those after it are hidden.
        r.root->SetActive(i < e.size());
        if (i >= e.size()) continue;
        if (r.rank) r.rank->SetText(std::to_string(i + 1));
        if (r.score) r.score->SetText(std::to_string(e[i].score));
        if (r.date) r.date->SetText(DateText(e[i].local));
        const bool isNew = static_cast<int>(i) == newest;
        if (r.newTag) r.newTag->SetActive(isNew);
        if (r.glyph) r.glyph->SetActive(isNew && glyphs);
        // Set both ways, because the row that held the newest score may now hold an older one.
        if (r.score) r.score->SetColor(isNew ? newColor : scoreColor);
    }
    scene().MarkDirty();
}

}  // namespace qm
