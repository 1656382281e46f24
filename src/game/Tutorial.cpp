/*
 * Guides the player through a step by placing a frame over the board and a hand that glides from
 * the tray to a target cell, or rests on the rotate button. Showing a step first removes the
 * previous frame, then records the step, which later decides whether an ordinary hide has any
 * effect. The glide never ends by itself, so hiding the hand also stops its sequence.
 */
#include "game/Tutorial.h"

#include "board/Board.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/ButtonRotate.h"
#include "game/GameManager.h"

namespace qm {

eng::Vec3 Tutorial::StepTarget(int id) const {
    Board* board = Board::Registered();
    if (!board) return {};
    auto cell = [&](int x, int y) -> eng::Vec3 {
        Tile* t = board->GetTile(x, y);
        return t ? eng::Vec3{t->Position.x, t->Position.y, 0} : eng::Vec3{};
    };
    switch (id) {
        case 0: return cell(5, 4);
        case 1: return cell(6, 4) + eng::Vec3{0, -board->m_TileSize / 2, 0};
        case 2: return cell(4, 3);
        default: return {};
    }
}

void Tutorial::Show(int id) {
    DestroyBorder();
    if (id >= 0 && id < static_cast<int>(m_TutrialBorders.size()) && m_TutrialBorders[static_cast<std::size_t>(id)]) {
        m_CurrentBorder = m_TutrialBorders[static_cast<std::size_t>(id)](scene());
        if (m_CurrentBorder)
            if (Board* board = Board::Registered()) {
                // The frame's position is read before parenting and put back as a local one, so it
                // acts as an offset from the board.
                eng::Vec3 offset = m_CurrentBorder->transform().Position();
                m_CurrentBorder->transform().SetParent(&board->transform(), true);
                m_CurrentBorder->transform().SetLocalPosition(offset);
            }
    }
    currentId = id;
    GameManager* gm = GameManager::Instance();
    if (!m_Hand) return;
    m_Hand->SetActive(true);
    if (id >= 0 && id <= 2) {
        StartSequence("coMoveHand", coMoveHand(gm->SlotPosition(1), StepTarget(id)));
    } else if (gm->m_ButtonRotate) {
        // A glide still running would pull the hand off the button at its next step.
        StopSequence("coMoveHand");
        m_Hand->transform().SetPosition(gm->m_ButtonRotate->transform().Position());
    }
}

void Tutorial::Hide() {
    if (currentId == 3) return;
    StopSequence("coMoveHand");
    if (m_Hand) m_Hand->SetActive(false);
}

void Tutorial::ForceHideHand() {
    StopSequence("coMoveHand");
    if (m_Hand) m_Hand->SetActive(false);
}

void Tutorial::SetHandPosition(eng::Vec3 p) {
    if (m_Hand) m_Hand->transform().SetPosition(p);
}

void Tutorial::DestroyBorder() {
    if (m_CurrentBorder) m_CurrentBorder->Destroy();
    m_CurrentBorder = nullptr;
}

eng::Sequence Tutorial::coMoveHand(eng::Vec3 start, eng::Vec3 target) {
    bool first = true;
    for (;;) {
        float t = 0;
        while (t < 1.f) {
            t += scene().clock().DeltaTime();
            // It moves at the decorative steps (30 a second, the frames between draw nothing),
            // and at once when it starts and where each glide ends.
            const bool step = first || t >= 1.f || scene().clock().DecorativeStep();
            first = false;
            // The last frame can overshoot: t going from 0.99 to 1.02 is clamped to 1, so the hand
            // lands exactly on the target.
            if (m_Hand && step) m_Hand->transform().SetPosition(eng::Vec3::Lerp(start, target, eng::Clamp(t, 0, 1)));
            co_await eng::NextFrame();
        }
        co_await eng::WaitSeconds(0.2f);
        // Swapping the ends makes the next pass the return trip.
        std::swap(start, target);
    }
}

}  // namespace qm
