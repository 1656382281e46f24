/*
 * Carries a tray shape through its life on screen: it slides in, is tested against the board, is
 * lifted and dragged, then drops into cells or glides back. The motions are sequences stepped by
 * frame time, and the flags they set decide what the next call may do. While held, FollowTouch
 * starts the lift, and only once that has ended does IsShapeFited give the cells that
 * FitToTheBoard takes. A quarter turn or the change to the magic block ends in a new fit test, so
 * that canFit, the tint and the badge agree with the blocks.
 */
#include "shapes/Shape.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fmt/format.h>

#include "ads/AdController.h"
#include "audio/HapticFeedback.h"
#include "audio/SoundManager.h"
#include "audio/SoundName.h"
#include "board/BlockTile.h"
#include "board/Board.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "rules/KeyString.h"
#include "shapes/ShapeBlock.h"
#include "support/Vector2Extension.h"

namespace qm {

namespace {
void PlaySfx(SoundName sn) {
    SoundManager::Instance()->PlaySoundFx(sn);
}

constexpr float kLandSeconds = 0.2f;
constexpr float kLiftSeconds = 0.2f;
constexpr float kReturnSeconds = 0.3f;
// Size of the blocks inside a held shape. The lift ramps down to it, the landing and the return
// ramp up from it, so all three must share the value or the blocks jump.
constexpr float kHeldBlockScale = 0.8f;
const eng::Vec3 kLiftOffset{0, 1.5f, 0};

bool RewardVideoLoaded() {
    return AdController::Instance()->IsRewardVideoLoaded();
}

void ShowRewardVideo(RewardVideoType type) {
    AdController::Instance()->ShowRewardVideo(type);
}

// Null also for a shape without a host or a host without the callback, so callers need test only
// the result.
eng::GameObject* TutorialHand(const ShapeHost* host) {
    return host && host->tutorialHand ? host->tutorialHand() : nullptr;
}
}  // namespace

Shape::Shape() = default;
Shape::~Shape() = default;

void Shape::OnSceneStart() { CollectBlocks(); }

void Shape::CollectBlocks() {
    // Once filled the list is kept, so any entry point may call this first; a child added later is
    // not picked up.
    if (!m_Blocks.empty() || !HasObject()) return;
    for (eng::Transform* child : transform().Children())
        if (auto* b = child->gameObject().GetComponent<ShapeBlock>()) m_Blocks.push_back(b);
}

void Shape::OnActivate() {
    CollectBlocks();
    appear = false;
    placed = false;
    doingFit = false;
    fitWaiter = static_cast<int>(m_Blocks.size());
}

float Shape::TrayScale() const {
    return m_Host && m_Host->trayScale ? *m_Host->trayScale : 0.4f;
}

void Shape::SetBlocksScale(float s) {
    for (ShapeBlock* b : m_Blocks)
        if (b) b->transform().SetLocalScale({s, s, 1});
}

// ---- Fit test and look --------------------------------------------------------------------------

bool Shape::IsFitable() {
    CollectBlocks();
    if (placed) return false;
    const bool fit = m_Value == 999 || HasPlaceOnBoard();
    NoFitEffect(fit);
    return fit;
}

bool Shape::HasPlaceOnBoard() {
    CollectBlocks();
    Board* board = Board::Instance();
    // Kept while it is for this grid and these blocks; null entries (none in practice) just make
    // it anew each time.
    if (!board->IsCurrent(m_FitMask) || m_FitMask.count != static_cast<int>(m_Blocks.size())) {
        m_FitMask = board->FitMaskOf(m_Blocks);
        if (!board->IsCurrent(m_FitMask)) return board->CheckShapeFitable(m_Blocks);  // no mask: cell scan
    }
    // The kept mask is renewed only for another grid or block count. Code that changes block
    // offsets must therefore clear m_FitMask, as Rotate does; where asserts are on, a forgotten
    // clear stops here.
    assert(board->FitMaskOf(m_Blocks).blocks == m_FitMask.blocks && "blocks moved without the shape's turn");
    return board->CheckShapeFitable(m_FitMask);
}

void Shape::NoFitEffect(bool fit) {
    canFit = fit;
    const eng::Color tint{1, 1, 1, fit ? 1.f : 0.5f};
    for (ShapeBlock* b : m_Blocks)
        if (b) b->SetColor(tint);
    if (!m_Video) return;
    const int score = m_Host && m_Host->score ? *m_Host->score : 0;
    // The ad controller is asked last, only for a shape that does not fit at a score of 201 or
    // more.
    const bool badge = !fit && score > 200 && RewardVideoLoaded();
    if (m_Video->ActiveSelf() != badge) m_Video->SetActive(badge);
    // Runs on each test that finds the badge due, not only when it first shows.
    if (badge) Shake();
}

// ---- Matching and placement ------------------------------------------------------------------------

FitList Shape::IsShapeFited() {
    if (!selectedComp) return std::nullopt;
    CollectBlocks();
    Board* board = Board::Instance();
    const bool magic = m_Value == 999;
    TileList cells;
    cells.reserve(m_Blocks.size());
    for (ShapeBlock* b : m_Blocks) {
        const eng::Vec2 p = b->transform().Position().xy();
        Tile* t = magic ? board->IsBlockFitIgnoreValue(p) : board->IsBlockFit(p);
        // Two blocks over one cell can happen while the shape lies between cells. The match is all
        // or nothing, and the hover is painted only after the last block has found its cell. Cell
        // i belongs to block i, which the landing relies on.
        if (!t || std::find(cells.begin(), cells.end(), t) != cells.end()) return std::nullopt;
        cells.push_back(t);
    }
    board->SetHover(cells, m_Value);
    return cells;
}

void Shape::FitToTheBoard(const TileList& fits) {
    if (doingFit) return;
    CollectBlocks();
    // The loop below reads one cell per block, so a shorter list would be read past its end.
    if (fits.size() < m_Blocks.size()) return;  // not a match of this shape
    doingFit = true;
    PlaySfx(SoundName::Place);
    if (HapticFeedback* haptics = HapticFeedback::Registered()) haptics->Placed();
    Board* board = Board::Instance();
    const int n = static_cast<int>(m_Blocks.size());
    eng::Vec3 pos = transform().Position();
    pos.z = -1;
    if (m_Value == 999) {
        // No glide: the rules place it at once, and what it covers bursts.
        transform().SetPosition(pos);
        for (ShapeBlock* b : m_Blocks) b->gameObject().SetActive(false);
        // The flags are settled before the game is told, so a host that looks at the shape inside
        // landed finds it placed. The gliding path keeps the same order.
        placed = true;
        doingFit = false;
        if (m_Host && m_Host->landed) m_Host->landed(*this, fits);
        return;
    }
    transform().SetPosition(pos);
    // A lift or return still running would go on moving and scaling the shape under its landing
    // blocks.
    StopAllSequences();
    fitWaiter = n;
    // Kept as a copy, because the last block lands some frames after this call has returned and
    // the caller's list may be gone by then.
    m_Fits = fits;
    for (int i = 0; i < n; ++i) {
        board->SetTileValue(fits[static_cast<std::size_t>(i)]->X, fits[static_cast<std::size_t>(i)]->Y, m_Value);
        StartSequence(fmt::format("coFitToTheBoard{}", i), coFitToTheBoard(i, fits[static_cast<std::size_t>(i)]));
    }
}

eng::Sequence Shape::coFitToTheBoard(int i, Tile* tile) {
    ShapeBlock* b = m_Blocks[static_cast<std::size_t>(i)];
    eng::Transform& bt = b->transform();
    const eng::Vec3 start = bt.Position();
    const eng::Vec3 target{tile->Position.x, tile->Position.y, -1};
    float t = 0;
    while (t < kLandSeconds) {
        t += scene().clock().DeltaTime();
        const float k = t / kLandSeconds;
        // From 0.8 to 1 over the glide: after 0.1 s k is 0.5 and the block stands at 0.9, halfway
        // to its cell.
        const float s = kHeldBlockScale + (1 - kHeldBlockScale) * k;
        bt.SetLocalScale({s, s, 1});
        bt.SetPosition(eng::Vec3::Lerp(start, target, eng::Clamp(k, 0, 1)));
        co_await eng::NextFrame();
    }
    transform().SetLocalScale({1, 1, 1});
    bt.SetPosition(target);
    // Whichever block finishes last reports for all. With four blocks the values read here are 4,
    // 3, 2, 1, and only the one that reads 1 calls landed, so the game hears of a placement once.
    const int before = fitWaiter--;
    if (before == 1) {
        placed = true;
        doingFit = false;
        if (m_Host && m_Host->landed) m_Host->landed(*this, m_Fits);  // the blocks show in their cells
    }
    // Hidden after the landed call, so the last block is still drawn until its cell can show it.
    b->gameObject().SetActive(false);
}

// ---- Turn and magic block ------------------------------------------------------------------------------

void Shape::Rotate() {
    CollectBlocks();
    PlaySfx(SoundName::Rotate);
    const float z = transform().LocalRotation() - 90;
    transform().SetLocalRotation(z);
    if (m_Video) {
        // The badge keeps reading upright: as a child it turns back by the shape's turn.
        const bool child = m_Video->transform().Parent() == &transform();
        m_Video->transform().SetLocalRotation(child ? -z : z);
    }
    for (ShapeBlock* b : m_Blocks) {
        b->transform().SetLocalRotation(b->transform().LocalRotation() + 90);
        const eng::Vec2 v = Vector2Extension::Rotate({static_cast<float>(b->X), static_cast<float>(b->Y)}, -90);
        // The turn is computed in floats, so a 2 may come back as 1.9999999; a plain cast would
        // cut that to 1. Example: offset (2, 1) becomes (1, -2).
        b->X = static_cast<int>(std::lround(v.x));
        b->Y = static_cast<int>(std::lround(v.y));
    }
    // A turn keeps the block count, so HasPlaceOnBoard could not tell that the mask is stale. It
    // has to be cleared before the test on the next line.
    m_FitMask = {};
    IsFitable();
}

void Shape::ActiveMagicBlock() {
    CollectBlocks();
    const eng::SpriteRef destroyer = m_Host && m_Host->destroyer ? *m_Host->destroyer : nullptr;
    for (ShapeBlock* b : m_Blocks) {
        b->value = 999;
        // Runs the block's start early when m_SR is still null. If it stays null the picture is
        // skipped, but the value 999 stands.
        if (!b->m_SR) b->OnSceneStart();
        if (b->m_SR) b->m_SR->SetSprite(destroyer);
    }
    m_Value = 999;
    // Must follow the change of m_Value: the test passes at once for 999, which sets canFit, hides
    // the badge and so lets FollowTouch drag the shape again.
    IsFitable();
}

// ---- Motion ----------------------------------------------------------------------------------------------

eng::Vec3 Shape::PointerOverCell(eng::Vec3 cell) const {
    eng::Vec3 local = m_Blocks.front()->transform().LocalPosition();
    float a = transform().LocalRotation() * 3.14159265f / 180.f;
    eng::Vec3 turned{local.x * std::cos(a) - local.y * std::sin(a), local.x * std::sin(a) + local.y * std::cos(a), 0};
    return cell - kLiftOffset - turned;
}

void Shape::FollowTouch() {
    // A shape that fits nowhere but shows no badge can still be dragged; only a visible badge
    // turns the touch into an offer.
    if (canFit || !m_Video || !m_Video->ActiveSelf()) {
        eng::Camera* cam = scene().MainCamera();
        const eng::Vec3 p = cam ? cam->ScreenToWorldPoint(scene().input().PointerPosition()) : eng::Vec3{};
        if (!first) {
            first = true;
            // Ends an arrival, return or shake in progress, which would otherwise compete with the
            // drag for position and turn.
            StopAllSequences();
            StartSequence("coSelected", coSelected());
        }
        transform().SetPosition(eng::Vec3{p.x, p.y, -3} + offset);
        return;
    }
    // Fits nowhere and shows the badge: the touch offers the magic block; the shape stays.
    eng::Prefs& prefs = scene().prefs();
    if (prefs.GetInt(KeyString::KEY_MAGIC_BLOCK, 0) != 0) {
        if (m_Host && m_Host->offerMagic) m_Host->offerMagic(*this);
        ShowRewardVideo(RewardVideoType::GOLDEN_BLOCK);
    } else {
        // Marks the introduction as given, which also keeps coShake from bringing up the hand
        // again. No video is started on this first touch.
        prefs.SetInt(KeyString::KEY_MAGIC_BLOCK, 1);
        if (onIntroduceMagicBlock) onIntroduceMagicBlock();
        if (eng::GameObject* hand = TutorialHand(m_Host)) hand->SetActive(false);
        if (m_Host && m_Host->offerMagic) m_Host->offerMagic(*this);
    }
}

eng::Sequence Shape::coSelected() {
    selectedComp = false;
    const float tray = TrayScale();
    float t = 0;
    while (t < kLiftSeconds) {
        t += scene().clock().DeltaTime();
        const float k = t / kLiftSeconds;
        // Halfway, with a tray scale of 0.4, the shape is at 0.7, its blocks at 0.9 and the offset
        // at 0.75. FollowTouch adds the offset each frame, so the shape rises from the pointer
        // while following it.
        const float s = tray + (1 - tray) * k;
        transform().SetLocalScale({s, s, 1});
        offset = eng::Vec3::Lerp({0, 0, 0}, kLiftOffset, eng::Clamp(k, 0, 1));
        SetBlocksScale(1 + (kHeldBlockScale - 1) * k);
        co_await eng::NextFrame();
    }
    // The last frame can overshoot, as 0.21 s gives k = 1.05, and the scales are not clamped. The
    // exact end values are therefore set before matching is allowed.
    SetBlocksScale(kHeldBlockScale);
    transform().SetLocalScale({1, 1, 1});
    offset = kLiftOffset;
    selectedComp = true;
}

void Shape::Deselected(eng::Vec3 target) {
    // FollowTouch does not move a shape in this state, so there is no way back to animate.
    if (!canFit && m_Video && m_Video->ActiveSelf()) {
        ForceDeselect(target);
        return;
    }
    StopAllSequences();
    StartSequence("coDeselected", coDeselected(target));
}

void Shape::ForceDeselect(eng::Vec3 target) {
    SetBlocksScale(1);
    const float tray = TrayScale();
    transform().SetLocalScale({tray, tray, 1});
    transform().SetPosition(target);
}

eng::Sequence Shape::coDeselected(eng::Vec3 target) {
    // Cleared at the start of the glide, so a shape on its way back cannot be matched to cells it
    // passes over.
    selectedComp = false;
    const float tray = TrayScale();
    const eng::Vec3 start = transform().Position();
    float t = 0;
    while (t < kReturnSeconds) {
        t += scene().clock().DeltaTime();
        const float k = t / kReturnSeconds;
        const float s = 1 + (tray - 1) * k;
        transform().SetLocalScale({s, s, 1});
        transform().SetPosition(eng::Vec3::Lerp(start, target, eng::Clamp(k, 0, 1)));
        SetBlocksScale(kHeldBlockScale + (1 - kHeldBlockScale) * k);
        co_await eng::NextFrame();
    }
    SetBlocksScale(1);
    transform().SetLocalScale({tray, tray, 1});
    transform().SetPosition(target);
    offset = {0, 0, 0};
    // Lets the next FollowTouch start a new lift.
    first = false;
}

void Shape::Appear(eng::Vec3 target) { StartSequence("coAppear", coAppear(target)); }

eng::Sequence Shape::coAppear(eng::Vec3 target) {
    IsFitable();
    const eng::Vec3 start = transform().Position();
    // A distance of 10 units takes 0.5 s. For distance 0 the loop is skipped, so the division by
    // duration is not reached.
    const float duration = std::fabs(eng::Vec3::Distance(start, target) * 0.05f);
    float t = 0;
    while (t < duration) {
        t += scene().clock().DeltaTime();
        transform().SetPosition(eng::Vec3::Lerp(start, target, eng::Clamp(t / duration, 0, 1)));
        co_await eng::NextFrame();
    }
    transform().SetPosition(target);
    appear = true;
    if (m_Video && m_Video->ActiveSelf()) Shake();
}

void Shape::Shake() { StartSequence("coShake", coShake()); }

eng::Sequence Shape::coShake() {
    co_await eng::WaitSeconds(0.5f);
    // Read after the wait, so an offer made during that half second already keeps the hand away.
    if (scene().prefs().GetInt(KeyString::KEY_MAGIC_BLOCK, 0) == 0) {
        if (eng::GameObject* hand = TutorialHand(m_Host)) {
            hand->transform().SetPosition(transform().Position());
            hand->SetActive(true);
        }
        if (m_Host && m_Host->hideHand) m_Host->hideHand();
    }
    StartShakeChain();
    co_await eng::WaitSeconds(0.5f);
    // A chain lasts six periods, 0.18 s at the default 0.03, and is over before this one starts. A
    // period above about 0.08 s would let them overlap, and the second would take a tilted shape
    // as its resting turn.
    StartShakeChain();
}

void Shape::StartShakeChain() {
    // Each step turns relative to where the shape stands; the chain ends back at the turn the
    // shape had when it started (a shape turned in rotate mode stays turned).
    ShakeStep(0, transform().LocalRotation());
}

// Runs one swing and starts the next from its completion. With the default 15 degrees the shape
// goes to +15, -15, +15 and back to 0 relative to base.
void Shape::ShakeStep(int k, float base) {
    const float a = shakeAmt, p = shakePeriodTime;
    static constexpr float kAngle[4] = {1, -2, 2, -1};
    static constexpr float kTime[4] = {1, 2, 2, 1};
    if (k >= 4) {
        // The four turns add up to zero; setting base exactly keeps rounding from building up in
        // the rotation that Rotate later adds to.
        transform().SetLocalRotation(base);
        return;
    }
    ++m_ShakeSteps;
    const float to = transform().LocalRotation() + kAngle[k] * a;
    // The tween belongs to this object and dies with it, and so does this component.
    scene().tweens().RotateZ(gameObject(), to, kTime[k] * p).OnComplete([this, k, base] { ShakeStep(k + 1, base); });
}

}  // namespace qm
