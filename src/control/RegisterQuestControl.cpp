/*
 * Reports the quests to the control session and lets a command drive the quest popup and its list.
 * The state callback writes one entry per quest from the manager and the stored prefs, then adds
 * the panel's own view of them if a panel is attached. The command callback checks its fields,
 * acts, and runs frames so that its reply shows the result. Both look the QuestManager up afresh
 * on each call and reach the list's scroll through the same helper.
 */
#include <algorithm>
#include <cmath>

#include "control/ControlSession.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "rules/KeyString.h"
#include "quests/PanelQuest.h"
#include "quests/PanelQuestArlert.h"
#include "quests/QuestItem.h"
#include "quests/QuestManager.h"
#include "quests/QuestScroll.h"
#include "ui/UIManager.h"

namespace qm {

namespace {

using Json = ControlSession::Json;

// The scroll component sits on the parent of the content object, so the lookup goes one level up.
// Returns null when the panel, its content, that parent or the component is absent, so callers
// must test the result.
QuestScroll* FindScroll(PanelQuest* panel) {
    if (!panel || !panel->m_Content) return nullptr;
    eng::Transform* view = panel->m_Content->transform().Parent();
    return view ? view->gameObject().GetComponent<QuestScroll>() : nullptr;
}

// A `displayIndex` below 0 or a null `item` leaves out the fields that depend on it instead of
// writing null.
Json QuestEntry(const QuestManager& qm, const Quest& q, const eng::Prefs& prefs, int displayIndex, QuestItem* item) {
    Json e = {{"id", q.id},
              {"type", QuestTypeText(q.type)},
              {"name", q.name},
              {"requid", q.requid},
              {"target", q.target},
              {"counter", q.Counter(prefs)},
              {"progress", q.GetProgress(prefs)}};
    e["done"] = q.Reached(prefs);
    e["announced"] = prefs.GetInt(KeyString::ForQuest(KeyString::KEY_QUEST, q.id), 0) != 0;
    // Only a stored 1 counts as using, while the flags before and after it accept any nonzero
    // value. A key that was never stored reads as 0, so all three come out false.
    e["using"] = prefs.GetInt(KeyString::ForQuest(KeyString::KEY_USING_QUEST, q.id), 0) == 1;
    e["firstUsing"] = prefs.GetInt(KeyString::ForQuest(KeyString::KEY_FIRST_USING_QUEST, q.id), 0) != 0;
    if (TimeRefillUnit* t = qm.GetTimer(q.id)) {
        e["timeEnd"] = qm.GetTimeEnd(q.id);
        e["timer"] = {{"value", t->m_CurrentValue}, {"max", t->m_MaxVlue}, {"secondsLeft", t->m_TimeToNextAdd}};
    }
    if (displayIndex >= 0) e["order"] = displayIndex;
    if (item) {
        e["face"] = item->ShowsCompleted() ? "completed" : "inProgress";
        if (item->m_TextPercent) e["percentText"] = item->m_TextPercent->text();
    }
    return e;
}

}  // namespace

// The quests' share of `state`: every quest with its counter, progress and stored flags, and the
// panel's order, count and scroll position. `{"cmd":"quests","open":true}` opens the quest popup
// as its button does, and `{"cmd":"quests","scroll":K}` scrolls the list so display row K is at
// the top (both may be given: open first).
void RegisterQuestControl(ControlSession& s) {
    s.AddStatePart([](ControlSession& cs, Json& state) {
        QuestManager* qm = QuestManager::Registered();
        if (!qm) return;
        const eng::Prefs& prefs = cs.app().prefs();
        PanelQuest* panel = qm->m_PanelQuest;
        const std::vector<int> order = panel ? panel->DisplayOrder() : std::vector<int>{};
        Json list = Json::array();
        for (std::size_t i = 0; i < qm->m_ListQuest.size(); ++i) {
            const Quest& q = qm->m_ListQuest[i];
            // Turns the display order round, from row-to-quest into quest-to-row. With order {2,
            // 0, 1}, the quest at index 0 gets row 1 and the one at index 2 gets row 0; an index
            // not in the order gets -1.
            auto at = std::find(order.begin(), order.end(), static_cast<int>(i));
            int display = at == order.end() ? -1 : static_cast<int>(at - order.begin());
            // Items are looked up by the quest's list index, not by its display row, and there may
            // be fewer items than quests.
            QuestItem* item = panel && i < panel->m_QuestItems.size() ? panel->m_QuestItems[i] : nullptr;
            list.push_back(QuestEntry(*qm, q, prefs, display, item));
        }
        state["quests"] = list;
        if (!panel) return;
        Json ids = Json::array();
        // These numbers are one-based list positions: indices 2, 0, 1 are reported as 3, 1, 2. The
        // `order` field of a quest entry is a zero-based row instead.
        for (int index : panel->LaidOutOrder()) ids.push_back(index + 1);
        Json p = {{"order", ids}};
        if (panel->m_TextProgress) p["progress"] = panel->m_TextProgress->text();
        if (QuestScroll* scroll = FindScroll(panel)) p["scrollRow"] = static_cast<int>(std::lround(scroll->Scroll() / scroll->m_Step));
        if (PanelQuestArlert* alert = qm->m_QuestArlert) {
            p["alert"] = {{"id", alert->ShownId()}};
            if (alert->m_Anim) p["alert"]["state"] = alert->m_Anim->CurrentStateName();
        }
        state["questPanel"] = p;
    });

    s.RegisterCommand("quests", [](ControlSession& cs, const Json& r) -> Json {
        QuestManager* qm = QuestManager::Registered();
        QuestScroll* scroll = qm ? FindScroll(qm->m_PanelQuest) : nullptr;
        if (!scroll) return ControlSession::Error("not available");
        bool open = false;
        if (r.contains("open")) {
            if (!r["open"].is_boolean()) return ControlSession::Error("wrong type: open must be a boolean");
            open = r["open"].get<bool>();
        }
        // Both fields are checked before anything is done, so a badly typed `scroll` does not
        // leave the popup opened.
        if (r.contains("scroll") && !r["scroll"].is_number_integer())
            return ControlSession::Error("wrong type: scroll must be an integer row");
        // `"open": false` on its own asks for nothing and is answered like a missing field.
        if (!open && !r.contains("scroll")) return ControlSession::Error("missing field: open or scroll");
        if (open) {
            // What the quest button does; the popup's entrance then runs its 0.25 s.
            if (UIManager* ui = UIManager::Registered()) ui->ShowPopup(PopupName::PopupQuest);
            cs.RunFrame();
        }
        if (r.contains("scroll")) {
            scroll->ScrollToRow(r["scroll"].get<int>(), false);
            cs.RunFrame();
        }
        // The row is read back from the scroll position after the frame, rounded to the nearest
        // row, and is not an echo of the requested one.
        return Json{{"ok", true}, {"scrollRow", static_cast<int>(std::lround(scroll->Scroll() / scroll->m_Step))}};
    });
}

}  // namespace qm
