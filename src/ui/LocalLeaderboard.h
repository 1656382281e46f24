#pragma once
// The local top ten: what stands behind the leaderboard facade until an online one is attached.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "rules/GameRecord.h"
#include "support/LeaderboardService.h"
#include "rules/TopTen.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace qm {

/// Sits on an object of its own (always active) and is the facade's service. Every finished game's score is
/// offered to the ten (the statistics hand it over); a submitted score is recorded too, unless it
/// is that same game's, handed over in the same frame. Show opens the popup: rank, score and the
/// day of each entry, the newest marked by a "NEW" tag (and a glyph in the colour-blind look).
/// Stored under "key_leaderboard_v1"; an unreadable list is set aside like the statistics'.
class LocalLeaderboard : public eng::Component, public LeaderboardService {
public:
    static constexpr const char* KEY_TOP = "key_leaderboard_v1";

    struct Row {
        eng::GameObject* root = nullptr;
        eng::Image* well = nullptr;
        eng::Text *rank = nullptr, *score = nullptr, *date = nullptr;
        eng::GameObject* newTag = nullptr;
        eng::GameObject* glyph = nullptr;  ///< shown beside the tag in the colour-blind look
    };
    // Set by the scene builder.
    std::vector<Row> m_Rows;
    eng::GameObject* m_Empty = nullptr;
    eng::GameObject* m_Head = nullptr;  ///< the column captions, hidden while the list is empty
    eng::Color scoreColor{1, 1, 1, 1}, newColor{1, 0.83f, 0.36f, 1};  ///< a score's text; the newest's

    /// Reads the stored list.
    void OnSceneStart() override;
    void OnStart() override { Fill(); }

    /// A finished game, as the statistics recorded it.
    void Take(const GameRecord& game);

    void Show() override;
    void SubmitScore(int score) override;

    const TopTen& top() const { return m_Top; }
    /// "Mar 1, 2026".
    static std::string DateText(std::int64_t local);
    /// Writes the list into the popup's rows (on every change, and when shown).
    void Fill();

private:
    void Save();
    TopTen m_Top;
    long m_TakenFrame = -1;
    int m_TakenScore = -1;
};

}  // namespace qm
