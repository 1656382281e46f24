#include "control/ControlSession.h"
#include "engine/GameObject.h"
#include "game/DailyChallenge.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace qm {

namespace {

using Json = ControlSession::Json;

Json DayJson(std::int64_t day, const rules::DailyRecord::Day& e) {
    return {{"date", DailyChallenge::IsoDate(day)}, {"score", e.score}, {"finished", e.finished}};
}

}  // namespace

// The daily challenge for scripts.
//   {"cmd":"daily"} or {"cmd":"daily","action":"start"}: begins or resumes today's game, running
//     frames until it is on the board (a move under way ends first, at most 600 frames); ok:false
//     when today is played already or the tutorial runs.
//   {"cmd":"daily","action":"leave"}: back to the normal game, the same way.
//   {"cmd":"daily","action":"show"}: opens the daily popup (one frame).
// `state.daily`: date (today's, "YYYY-MM-DD", or the date of the daily game on the board), seed,
// best (the best recorded day), active, pending, playedToday, today (today's recorded
// {score, finished} or null), attempt (the open attempt's {date, score} or null), streak (days
// in a row), recent (the last seven days, today first: {date, score|null, finished}).
void RegisterDailyControl(ControlSession& s) {
    s.RegisterCommand("daily", [](ControlSession& cs, const Json& r) -> Json {
        DailyChallenge* daily = DailyChallenge::Registered();
        if (!daily) return ControlSession::Error("not available");
        std::string action = "start";
        if (r.contains("action")) {
            if (!r["action"].is_string()) return ControlSession::Error("action must be a string");
            action = r["action"].get<std::string>();
        }
        if (action == "start") {
            if (!daily->RequestStart()) {
                if (daily->record().Find(daily->Today())) return ControlSession::Error("today's daily game is played already");
                return ControlSession::Error("no daily game now (tutorial, or the game is over)");
            }
            if (!cs.RunUntil([daily] { return daily->Active() || !daily->Pending(); }, 600)) {
                daily->CancelPending();  // no switch later, out of the blue
                return ControlSession::Error("the move under way did not end (a shape is still held)");
            }
            if (!daily->Active()) return ControlSession::Error("today's daily game is over");
            return {{"ok", true}, {"active", true}};
        }
        if (action == "leave") {
            if (!daily->Active()) return ControlSession::Error("no daily game is on");
            daily->RequestLeave();
            if (!cs.RunUntil([daily] { return !daily->Active(); }, 600)) {
                daily->CancelPending();
                return ControlSession::Error("the move under way did not end (a shape is still held)");
            }
            return {{"ok", true}, {"active", false}};
        }
        if (action == "show") {
            daily->ShowPanel();
            cs.RunFrame();
            return {{"ok", true}};
        }
        return ControlSession::Error("action must be start, leave or show");
    });

    s.AddStatePart([](ControlSession&, Json& state) {
        DailyChallenge* daily = DailyChallenge::Registered();
        if (!daily) return;
        const rules::DailyRecord& rec = daily->record();
        const std::int64_t today = daily->Today();
        const std::int64_t day = daily->Day();
        Json d = Json::object();
        d["date"] = DailyChallenge::IsoDate(day);
        d["seed"] = DailyChallenge::SeedOf(day);
        d["best"] = rec.Best();
        d["active"] = daily->Active();
        d["pending"] = daily->Pending();
        const rules::DailyRecord::Day* t = rec.Find(today);
        d["playedToday"] = t != nullptr;
        d["today"] = t ? Json{{"score", t->score}, {"finished", t->finished}} : Json(nullptr);
        const auto& a = rec.attempt();
        d["attempt"] = a ? Json{{"date", DailyChallenge::IsoDate(a->day)}, {"score", a->score}} : Json(nullptr);
        d["streak"] = rec.Streak(today);
        Json recent = Json::array();
        for (int i = 0; i < DailyChallenge::kRecentDays; ++i) {
            const std::int64_t k = today - i;
            if (const rules::DailyRecord::Day* e = rec.Find(k))
                recent.push_back(DayJson(k, *e));
            else
                recent.push_back({{"date", DailyChallenge::IsoDate(k)}, {"score", nullptr}, {"finished", false}});
        }
        d["recent"] = recent;
        state["daily"] = d;
    });
}

}  // namespace qm
