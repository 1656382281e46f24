#include "control/ControlSession.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "game/StatsKeeper.h"
#include "ui/LocalLeaderboard.h"
#include "ui/PanelStats.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace qm {

namespace {

using Json = ControlSession::Json;

PanelStats* FindPanel() {
    UIManager* ui = UIManager::Registered();
    UIPopup* p = ui && ui->m_CurrentCanvas ? ui->m_CurrentCanvas->GetPopup(PopupName::PopupStats) : nullptr;
    return p ? p->gameObject().GetComponent<PanelStats>() : nullptr;
}

}  // namespace

// The statistics' share of `state`: `stats` holds every figure now (by the wall clock), the last
// scores of the chart with the index of its marked best, `empty` (no finished game yet), the
// texts the open popup shows (`shown`, while PopupStats is open) and the local top ten
// (`leaderboard`: rank, score, day, newest).
void RegisterStatsControl(ControlSession& s) {
    s.AddStatePart([](ControlSession& cs, Json& state) {
        StatsKeeper* keeper = StatsKeeper::Registered();
        if (!keeper) return;
        const StatsFigures f = keeper->Figures();
        Json st = Json::object();
        st["started"] = f.started;
        st["finished"] = f.finished;
        st["best"] = f.best;
        st["mean"] = f.mean;
        st["median"] = f.median;
        st["lines"] = f.lines;
        st["biggest"] = f.biggest;
        st["stars"] = f.stars;
        st["rotations"] = f.rotations;
        st["quests"] = f.quests;
        st["days"] = f.days;
        st["currentStreak"] = f.currentStreak;
        st["longestStreak"] = f.longestStreak;
        st["chart"] = f.chart;
        st["chartBest"] = f.chartBest;
        st["empty"] = f.finished == 0;
        st["history"] = keeper->book().history.size();
        if (PanelStats* panel = FindPanel(); panel && panel->gameObject().ActiveInHierarchy()) {
            Json shown = Json::object();
            for (int k = 0; k < PanelStats::kFigureCount && k < static_cast<int>(panel->m_Values.size()); ++k)
                if (eng::Text* t = panel->m_Values[static_cast<std::size_t>(k)]) shown[PanelStats::FigureName(k)] = t->text();
            st["shown"] = shown;
            st["counting"] = panel->Counting();
        }
        if (eng::GameObject* o = cs.app().scene().Find("LocalLeaderboard"))
            if (auto* local = o->GetComponent<LocalLeaderboard>()) {
                Json top = Json::array();
                const int newest = local->top().NewestIndex();
                const auto& e = local->top().Entries();
                for (std::size_t i = 0; i < e.size(); ++i)
                    top.push_back({{"rank", i + 1},
                                   {"score", e[i].score},
                                   {"day", plat::LocalDateTime::FromSeconds(e[i].local).ToIso().substr(0, 10)},
                                   {"newest", static_cast<int>(i) == newest}});
                st["leaderboard"] = top;
            }
        state["stats"] = st;
    });
}

}  // namespace qm
