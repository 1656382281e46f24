/*
 * Remembers the instance whose scene started last, and forgets it when that instance is destroyed.
 */
#include "support/Leaderboard.h"

namespace qm {

namespace {
Leaderboard* s_Instance = nullptr;
}

Leaderboard::~Leaderboard() {
    if (s_Instance == this) s_Instance = nullptr;
}

Leaderboard* Leaderboard::Instance() { return s_Instance; }

void Leaderboard::OnSceneStart() { s_Instance = this; }

}  // namespace qm
