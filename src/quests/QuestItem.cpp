/*
 * Fills one row of the quest list, keeps its two faces up to date and handles its buttons. Setup
 * ties the row to a quest by storing the id, and the refreshes and button handlers work from that
 * id, so Setup has to run first. Whether a reward shape is on, and whether it ever was, is kept in
 * the preferences under the quest id and not in the row, so a rebuilt row shows the same state. A
 * press on a video button only sends a request to QuestManager; the row changes once the payout
 * comes back as UpdateProgressVideoAds.
 */
#include "quests/QuestItem.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "game/GameRecorder.h"
#include "rules/KeyString.h"
#include "quests/PanelGetBlock.h"
#include "quests/PanelQuest.h"
#include "quests/QuestManager.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace qm {

namespace {

// Parts of an item may be left unset; a null one is skipped here and in SetLabel, so callers need
// no checks.
void SetShown(eng::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetLabel(eng::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

// A copy of the reward shape as a child of `face`, at the place of `pos`, scaled.
eng::GameObject* PlaceCopy(eng::GameObject* copy, eng::GameObject* face, eng::GameObject* pos, float scale) {
    if (!copy) return nullptr;
    if (face) copy->transform().SetParent(&face->transform(), false);
    copy->transform().SetLocalScale({scale, scale, scale});
    // Without a place the copy sits at the origin of the face.
    eng::Vec3 at = pos ? pos->transform().LocalPosition() : eng::Vec3{};
    // The places sit on the face itself, so their local position is the copy's.
    if (pos && face && pos->transform().Parent() != &face->transform())
        at = face->transform().InverseTransformPoint(pos->transform().Position());
    copy->transform().SetLocalPosition(at);
    copy->SetActive(true);
    return copy;
}

// The digit picture at its own size, shrunk (never grown) to fit the place laid out for it.
void SetDigit(eng::Image* img, const eng::SpriteRef& sprite) {
    if (!img) return;
    img->SetSprite(sprite);
    auto* rect = img->gameObject().GetComponent<eng::UIRect>();
    const eng::Canvas* canvas = eng::FindCanvas(img->gameObject());
    // The picture is already swapped at this point; a missing rect or an empty sprite only skips
    // the resizing.
    if (!rect || !sprite || sprite->width <= 0 || sprite->height <= 0) return;
    float perUnit = canvas ? canvas->ScaleFactor() : 1.f;
    // A scale of zero or less would break the division below.
    if (perUnit <= 0) perUnit = 1;
    eng::Vec2 natural{sprite->width / perUnit, sprite->height / perUnit};
    static constexpr float kMaxHeight = 64;
    // Both axes shrink by the same factor, which keeps the proportions: 100 x 128 units become 50
    // x 64. Only the height is limited.
    if (natural.y > kMaxHeight) natural = natural * (kMaxHeight / natural.y);
    rect->size = natural;
    // The size is written straight into the field, so the scene is told about the change here.
    img->scene().MarkDirty();
}

}  // namespace

// The result points into the manager's m_ListQuest, so use it at once and do not keep it:
// rebuilding the list would leave it dangling.
const Quest* QuestItem::GetQuest() const {
    QuestManager* qmgr = QuestManager::Registered();
    return qmgr ? qmgr->FindQuest(currentId) : nullptr;
}

// Reads the face's own switch, so the answer stays the same while the whole panel is hidden.
bool QuestItem::ShowsCompleted() const { return m_ObjectCompleted && m_ObjectCompleted->ActiveSelf(); }

void QuestItem::ShowFace(bool completed) {
    SetShown(m_ObjectCompleted, completed);
    SetShown(m_ObjectInProgress, !completed);
}

// Does not clamp: callers cap the value at 100 first, so the text and the bar agree.
void QuestItem::SetPercent(int p) {
    SetLabel(m_TextPercent, std::to_string(p) + "%");
    if (m_ImageProgress) m_ImageProgress->SetFillAmount(static_cast<float>(p) / 100.f);
}

void QuestItem::Setup(const Quest& quest) {
    currentId = quest.id;
    SetLabel(m_TextName, quest.name);
    SetLabel(m_TextName2, quest.name);
    SetLabel(m_TextRequid, quest.requid);
    SetLabel(m_TextRequid2, quest.requid);

    // Setup can run again on the same item, so the earlier copies go first or the shapes would
    // pile up. The pointers are cleared because no new copies are made without a panel.
    if (m_Copy1) m_Copy1->Destroy();
    if (m_Copy2) m_Copy2->Destroy();
    m_Copy1 = m_Copy2 = nullptr;
    if (m_Panel) {
        // Each face gets its own copy, as a child that is shown and hidden along with it.
        m_Copy1 = PlaceCopy(m_Panel->MakeShapeCopy(quest.id), m_ObjectInProgress, m_ShapePos1, 0.35f);
        m_Copy2 = PlaceCopy(m_Panel->MakeShapeCopy(quest.id), m_ObjectCompleted, m_ShapePos2, 0.35f);
    }

    auto name = [&](eng::GameObject* o, const char* base) {
        if (auto* b = o ? o->GetComponent<eng::Button>() : nullptr) b->automationName = base + std::to_string(quest.id);
    };
    name(m_ButtonUse, kUseName);
    name(m_ButtonUsed, kUsedName);
    name(m_ButtonTry, kVideoName);
    name(m_ButtonX5, kVideoName);

    const bool video = quest.type == QuestType::ADS;
    // At most one video button is visible, so the name they share still points to a single button
    // on screen. Quests that count something else show neither.
    SetShown(m_ButtonTry, quest.IsTimedVideo());
    SetShown(m_ButtonX5, video && !quest.IsTimedVideo());

    int p = quest.GetProgress(scene().prefs());
    if (quest.IsTimedVideo()) {
        // A full timed quest is cooling down: its counter stays full until QuestManager resets it.
        // This branch only draws that state. Unlike UpdateProgressVideoAds it stores no flag and
        // spends no timer, so rebuilding the list does not restart the wait.
        if (p >= 100) {
            ShowFace(true);
            SetShown(m_ButtonUse, false);
            SetShown(m_ButtonUsed, false);
            SetShown(m_Time ? &m_Time->gameObject() : nullptr, true);
            p = 100;
        } else {
            ShowFace(false);
            SetShown(m_Time ? &m_Time->gameObject() : nullptr, false);
        }
    } else if (p >= 100) {
        ShowFace(true);
        SetUseButtons();
        p = 100;
    } else {
        ShowFace(false);
        // The five-video quest shows from the start how many videos it still needs.
        if (video) UpdateProgressVideoAds(p);
    }
    SetPercent(p);
}

void QuestItem::SetUseButtons() {
    const eng::Prefs& prefs = scene().prefs();
    // A quest with nothing stored reads as 0 and gets the use button.
    if (prefs.GetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, currentId), 0) == 1) {
        SetShown(m_ButtonUsed, true);
        SetShown(m_ButtonUse, false);
        return;
    }
    SetShown(m_ButtonUsed, false);
    SetShown(m_ButtonUse, true);
    if (m_ImageUse) {
        // OnUsed clears only the using flag and leaves this one, so a shape that was on before
        // gets the use look here, not the get look.
        bool usedBefore = prefs.GetInt(KeyString::ForQuest(KeyString::KEY_FIRST_USING_QUEST, currentId), 0) != 0;
        m_ImageUse->SetSprite(usedBefore ? m_UseSprite : m_GetSPrite);
    }
}

void QuestItem::UpdateProgress(int progress) {
    if (progress < 100) {
        ShowFace(false);
    } else {
        ShowFace(true);
        SetUseButtons();
        progress = 100;
    }
    SetPercent(progress);
}

// Handles both kinds of video quest: one that counts up to its target and then offers the use
// button, and a timed one that pays out at 100 and closes again. If the quest is not found, the
// row stays as it is.
void QuestItem::UpdateProgressVideoAds(int progress) {
    const Quest* quest = GetQuest();
    if (!quest) return;
    eng::Prefs& prefs = scene().prefs();
    if (!quest->IsTimedVideo()) {
        if (progress >= 100) {
            ShowFace(true);
            SetUseButtons();
        } else {
            // With a target of 5 and 2 videos counted, left is 3 and entry 3 of the number sprites
            // is shown. A value outside the list keeps the old digit.
            const int left = quest->target - quest->Counter(prefs);
            GameManager* gm = GameManager::Registered();
            if (gm && left >= 0 && left < static_cast<int>(gm->m_NumberSprites.size()))
                SetDigit(m_X5Text, gm->m_NumberSprites[static_cast<std::size_t>(left)]);
            ShowFace(false);
        }
        // The bar follows every video, not only the next start.
        SetPercent(std::min(progress, 100));
        return;
    }
    // Also reached when the cooldown ends: QuestManager resets the counter and reports the new
    // progress, which brings the in-progress face back.
    if (progress < 100) {
        ShowFace(false);
        SetPercent(std::max(progress, 0));
        return;
    }
    // The video has just paid out: the shape is switched on and the quest cools down.
    ShowFace(true);
    // The same flag and recorder call as in OnUse, made here because a timed quest offers no use
    // button to press.
    prefs.SetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, currentId), 1);
    if (GameRecorder* r = GameRecorder::Registered()) r->QuestShape(currentId, true);
    SetShown(m_ButtonUse, false);
    SetShown(m_ButtonUsed, false);
    SetShown(m_Time ? &m_Time->gameObject() : nullptr, true);
    SetPercent(100);
    std::string firstKey = KeyString::ForQuest(KeyString::KEY_FIRST_USING_QUEST, currentId);
    if (prefs.GetInt(firstKey, 0) == 0) {
        // Stored before the popup opens, so later payouts of this quest skip it.
        prefs.SetInt(firstKey, 1);
        OpenGetBlock(*quest);
    }
    // Every call at 100 for a timed quest ends here and spends the timer, so use Setup when a
    // cooling quest only needs redrawing.
    if (QuestManager* qmgr = QuestManager::Registered()) qmgr->ConsumeTime(currentId);
}

void QuestItem::OpenGetBlock(const Quest& quest) {
    PlayScene* play = PlayScene::Registered();
    // The panel is filled before the popup is shown, so it opens with this quest's content. Each
    // of the three steps is skipped on its own when its target is absent.
    if (play && play->m_PanelGetBlock) play->m_PanelGetBlock->Setup(quest);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupGetBlock);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundFx(SoundName::NewBest);
}

void QuestItem::OnUse() {
    SetShown(m_ButtonUsed, true);
    SetShown(m_ButtonUse, false);
    eng::Prefs& prefs = scene().prefs();
    prefs.SetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, currentId), 1);
    if (GameRecorder* r = GameRecorder::Registered()) r->QuestShape(currentId, true);
    std::string firstKey = KeyString::ForQuest(KeyString::KEY_FIRST_USING_QUEST, currentId);
    if (prefs.GetInt(firstKey, 0) == 0) {
        prefs.SetInt(firstKey, 1);
        if (const Quest* quest = GetQuest()) OpenGetBlock(*quest);
    }
}

// The first-use flag is left set, so switching the shape on again does not reopen the popup.
void QuestItem::OnUsed() {
    SetShown(m_ButtonUsed, false);
    SetShown(m_ButtonUse, true);
    scene().prefs().SetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, currentId), 0);
    if (GameRecorder* r = GameRecorder::Registered()) r->QuestShape(currentId, false);
}

void QuestItem::OnVideo() {
    // Nothing in the row changes yet; progress moves only when the video pays out.
    if (QuestManager* qmgr = QuestManager::Instance()) qmgr->ReportVideoAdsQuest(currentId);
}

void QuestItem::OnActivate() { OnFrame(); }

void QuestItem::OnFrame() {
    // Checks the whole parent chain, so rows on a hidden panel or showing the other face skip the
    // lookup.
    if (!m_Time || !m_Time->gameObject().ActiveInHierarchy()) return;
    if (QuestManager* qmgr = QuestManager::Registered()) m_Time->SetText(qmgr->GetTimeEnd(currentId));
}

}  // namespace qm
