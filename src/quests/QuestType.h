#pragma once
// What a quest counts, by its stored value.

#include "rules/Quests.h"

namespace qm {

enum class QuestType {
    POINT = 0,   ///< the best score ever reached ("key_high_score")
    STAR = 1,    ///< stars ever collected ("key_star_collect")
    ROTATE = 2,  ///< rotations ever used ("key_rotate")
    ADS = 3,     ///< rewarded videos watched for the quest ("key_quest_progress_" + id)
};

/// The panel's name for what a quest of the rules counts.
inline QuestType QuestTypeOf(rules::QuestKind k) {
    switch (k) {
        case rules::QuestKind::Point: return QuestType::POINT;
        case rules::QuestKind::Star: return QuestType::STAR;
        case rules::QuestKind::Rotate: return QuestType::ROTATE;
        case rules::QuestKind::Ads: return QuestType::ADS;
    }
    return QuestType::ADS;
}

/// The type's name as the automation interface shows it ("POINT"); "" when out of range.
inline const char* QuestTypeText(QuestType t) {
    switch (t) {
        case QuestType::POINT: return "POINT";
        case QuestType::STAR: return "STAR";
        case QuestType::ROTATE: return "ROTATE";
        case QuestType::ADS: return "ADS";
    }
    return "";
}

}  // namespace qm
