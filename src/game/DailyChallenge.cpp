#include "game/DailyChallenge.h"

#include <array>

#include <fmt/format.h>

#include "board/Board.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/ButtonRotate.h"
#include "game/GameRecorder.h"
#include "game/GameManager.h"
#include "platform/Services.h"
#include "platform/WallClock.h"
#include "rules/GameRecord.h"
#include "rules/KeyString.h"
#include "shapes/Shape.h"

namespace qm {

namespace {
// The middle of the panel's foot, where its buttons go (reference units from the panel's centre).
constexpr float kFootY = -585;

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

plat::LocalDateTime DateOf(std::int64_t day) { return plat::LocalDateTime::FromSeconds(day * 86400); }
// 1970-01-01 was a Thursday.
int Weekday(std::int64_t day) { return static_cast<int>(((day % 7) + 7 + 4) % 7); }

std::string Grouped(int n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void SetText(eng::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
void SetActive(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

std::uint64_t DailyChallenge::SeedOf(std::int64_t day) {
    const plat::LocalDateTime d = DateOf(day);
    return rules::DailySeed(d.year, d.month, d.day);
}

std::string DailyChallenge::IsoDate(std::int64_t day) { return DateOf(day).ToIso().substr(0, 10); }

std::string DailyChallenge::LongDate(std::int64_t day) {
    const plat::LocalDateTime d = DateOf(day);
    return fmt::format("{} {} {} {}", kWeekdays[Weekday(day)], d.day, kMonths[d.month - 1], d.year);
}

std::string DailyChallenge::ShortDate(std::int64_t day) {
    const plat::LocalDateTime d = DateOf(day);
    return fmt::format("{:.3} {} {:.3}", kWeekdays[Weekday(day)], d.day, kMonths[d.month - 1]);
}

std::int64_t DailyChallenge::Today() const {
    return StatsMoment::DayOf(scene().services().wallClock().Now().Storable().ToSeconds());
}

void DailyChallenge::OnSceneStart() {
    Register();
    eng::Prefs& prefs = scene().prefs();
    const std::string text = prefs.GetString(KEY_RECORD, "");
    if (!text.empty() && !m_Record.Decode(text)) {
        // Kept aside, never thrown away; the days start over.
        eng::Log::Info("daily record not readable; kept under key_daily_v1_corrupt");
        prefs.SetString(std::string(KEY_RECORD) + "_corrupt", text);
        prefs.DeleteKey(KEY_RECORD);
    }
}

void DailyChallenge::OnStart() { ShowFaces(); }

bool DailyChallenge::OnBackWithNoPopup() {
    if (!m_Active) return false;
    RequestLeave();
    return true;
}

// ---- switching -----------------------------------------------------------------------------------------

// No shape is landing or held and no game is fading out: the board holds one game's state only.
bool DailyChallenge::Quiet() const {
    const GameManager* gm = GameManager::Registered();
    if (!gm) return false;
    if (gm->m_Selected) return false;
    for (const Shape* s : gm->m_TrayBlocks)
        if (s && s->doingFit) return false;
    // Over but not yet shown: the fade is running (its end records the attempt).
    if (m_Active && !gm->m_Playing && m_Record.attempt()) return false;
    return true;
}

bool DailyChallenge::RequestStart() {
    GameManager* gm = GameManager::Registered();
    if (!gm || gm->m_DoingTutorial) return false;
    if (m_Active) return m_Record.attempt().has_value();  // on the board already (or over)
    const std::int64_t today = Today();
    CloseStale();
    const auto& a = m_Record.attempt();
    if (m_Record.Find(today) && !(a && a->day == today)) return false;
    if (!gm->m_Playing) return false;  // the normal game is over: its result comes first
    m_Pending = Switch::Start;
    if (Quiet()) OnFrame();
    return true;
}

void DailyChallenge::RequestLeave() {
    if (!m_Active) return;
    m_Pending = Switch::Leave;
    if (Quiet()) OnFrame();
}

void DailyChallenge::OnFrame() {
    if (m_Pending == Switch::None || !Quiet()) return;
    const Switch s = m_Pending;
    m_Pending = Switch::None;
    if (s == Switch::Start)
        Enter();
    else
        Leave();
}

bool DailyChallenge::Enter() {
    GameManager* gm = GameManager::Registered();
    if (!gm || m_Active || gm->m_DoingTutorial || !gm->m_Playing) return false;
    const std::int64_t today = Today();
    CloseStale();  // an earlier date's game is over: its board is not today's
    if (!m_Record.Begin(today)) return false;
    eng::Prefs& prefs = scene().prefs();
    const std::string saved = prefs.GetString(KEY_SAVE_GAME, "");
    const rules::DailyRecord::Attempt attempt = *m_Record.attempt();
    if (saved.empty() && !attempt.random.empty()) {
        // Trays were dealt and nothing is saved: the game ended (the app closed during its fade
        // or its continue offer). Its score stands.
        Finished(attempt.score);
        return false;
    }

    // The normal game stays as it is: saved now (a new game not yet moved in is saved too),
    // with what its saved game does not keep.
    gm->SaveData();
    m_NormalPlayOn = gm->m_PlayOn;
    m_NormalNewBest = gm->m_IsNewBest;
    m_NormalRotating = gm->m_Rotating;
    m_NormalRandom = scene().random();

    rules::Random deal(SeedOf(today));
    if (attempt.random.size() == 4)
        deal.SetState({attempt.random[0], attempt.random[1], attempt.random[2], attempt.random[3]});
    scene().random() = deal;
    m_Active = true;
    m_Day = today;
    gm->m_SaveKey = KEY_SAVE_GAME;
    gm->m_KeepsRecords = false;
    gm->m_OnSideGameOver = [this](int score) { Finished(score); };

    Board* board = Board::Instance();
    board->StopAllSequences();  // the last move's bursts belong to the other game
    gm->ClearGame();
    if (saved.empty()) {
        gm->GenerateTray();
        gm->SaveData();  // saved from its first tray: an empty save then means a game that ended
    } else {
        gm->LoadData();
    }
    if (GameRecorder* r = GameRecorder::Registered()) r->BeginGame();  // the daily game has a recording of its own
    m_StoredScore = -1;
    Persist();
    ShowFaces();
    Refresh();
    scene().PushEvent("daily", {{"action", "start"}, {"date", IsoDate(today)}, {"seed", SeedOf(today)}, {"resumed", !saved.empty()}});
    return true;
}

void DailyChallenge::Leave() {
    GameManager* gm = GameManager::Registered();
    if (!gm || !m_Active) return;
    if (gm->m_Playing) gm->SaveData();
    Persist();
    scene().random() = m_NormalRandom;
    m_Active = false;
    gm->m_SaveKey = KeyString::KEY_SAVE_GAME;
    gm->m_OnSideGameOver = nullptr;

    Board* board = Board::Instance();
    board->StopAllSequences();
    gm->ClearGame();
    // Restored with the records still held: coming home is no restart of the app, so not even
    // the restored-once mark of the normal saved game is written.
    if (!scene().prefs().GetString(KeyString::KEY_SAVE_GAME, "").empty())
        gm->LoadData();
    else
        gm->GenerateTray();  // (not reached: a daily game begins only from a game in play)
    gm->m_PlayOn = m_NormalPlayOn;
    if (GameRecorder* r = GameRecorder::Registered()) r->BeginGame();  // the normal game goes on in a new recording
    if (m_NormalNewBest) {
        gm->m_IsNewBest = true;
        SetActive(gm->m_TextNewBest, true);
    }
    if (m_NormalRotating && !gm->m_Rotating) {
        // The rotation was paid and counted when rotate mode began: the button's press is only
        // shown again (a press counts nothing).
        gm->m_Rotating = true;
        if (gm->m_ButtonRotate) gm->m_ButtonRotate->OnClick();
        gm->ShowRotateAnim();
    }
    gm->m_KeepsRecords = true;
    ShowFaces();
    m_Popups->Hide(PopupName::PopupDaily);
    scene().PushEvent("daily", {{"action", "leave"}, {"date", IsoDate(m_Day)}});
}

void DailyChallenge::Finished(int score) {
    const auto& a = m_Record.attempt();
    const std::int64_t day = a ? a->day : m_Day;
    m_Record.Finish(score);
    scene().prefs().SetString(KEY_SAVE_GAME, "");
    Store();
    scene().PushEvent("daily", {{"action", "finish"}, {"date", IsoDate(day)}, {"score", score}});
    ShowPanel();
}

// ---- the record -------------------------------------------------------------------------------------------

void DailyChallenge::CloseStale() {
    const bool open = m_Record.attempt().has_value();
    m_Record.Close(Today());
    if (open && !m_Record.attempt()) {
        scene().prefs().SetString(KEY_SAVE_GAME, "");  // its game is over with its date
        Store();
    }
}

void DailyChallenge::Store() {
    scene().prefs().SetString(KEY_RECORD, m_Record.Encode());
    const auto& a = m_Record.attempt();
    m_StoredScore = a ? a->score : -1;
    if (a) m_StoredRandom = a->random;
}

void DailyChallenge::Persist() {
    if (!m_Active || !m_Record.attempt()) return;
    const GameManager* gm = GameManager::Registered();
    const std::array<std::uint32_t, 4> s = scene().random().State();
    const std::vector<std::uint32_t> random(s.begin(), s.end());
    const int score = gm ? gm->m_Score : 0;
    if (score == m_StoredScore && random == m_StoredRandom) return;
    m_Record.Progress(score, random);
    Store();
}

void DailyChallenge::OnLateFrame() {
    Persist();
    if (const GameManager* gm = GameManager::Registered(); gm && m_Button && m_Button->ActiveSelf() == gm->m_DoingTutorial)
        m_Button->SetActive(!gm->m_DoingTutorial);
}

// ---- the popup and the top bar --------------------------------------------------------------------------

void DailyChallenge::ShowFaces() {
    SetActive(m_IconCalendar, !m_Active);
    SetActive(m_IconHome, m_Active);
    for (eng::GameObject* o : m_ShowInDaily) SetActive(o, m_Active);
    for (eng::GameObject* o : m_HideInDaily) SetActive(o, !m_Active);
    if (m_Active) SetText(m_TextTag, "DAILY  " + ShortDate(m_Day));
}

void DailyChallenge::OnDailyButton() {
    if (m_Active)
        RequestLeave();
    else
        ShowPanel();
}

void DailyChallenge::OnPlayButton() {
    if (m_Active) {
        m_Popups->Hide(PopupName::PopupDaily);
        return;
    }
    if (RequestStart()) m_Popups->Hide(PopupName::PopupDaily);
}

void DailyChallenge::ShowPanel() {
    if (!m_Active) CloseStale();
    Refresh();
    m_Popups->Show(PopupName::PopupDaily);
}

void DailyChallenge::Refresh() {
    const std::int64_t today = Today();
    const std::int64_t day = Day();
    const auto& a = m_Record.attempt();
    const rules::DailyRecord::Day* played = m_Record.Find(day);
    const bool open = a && a->day == day;
    SetText(m_TextDate, LongDate(day));
    if (played) {
        SetText(m_TextToday, Grouped(played->score));
        SetText(m_TextTodayNote, played->finished ? "Come back tomorrow for a new game" : "Left unfinished");
    } else if (open) {
        SetText(m_TextToday, Grouped(a->score));
        SetText(m_TextTodayNote, "In progress");
    } else {
        SetText(m_TextToday, "Not played");
        SetText(m_TextTodayNote, "Everyone gets the same blocks today");
    }
    SetText(m_TextStreak, std::to_string(m_Record.Streak(today)));
    SetText(m_TextBest, Grouped(m_Record.Best()));
    for (std::size_t i = 0; i < m_RecentRows.size(); ++i) {
        const std::int64_t d = today - static_cast<std::int64_t>(i);
        const rules::DailyRecord::Day* e = m_Record.Find(d);
        std::string score = "\u2014";
        if (e)
            score = Grouped(e->score);
        else if (a && a->day == d)
            score = "playing";
        if (i < m_RecentDates.size()) SetText(m_RecentDates[i], i == 0 ? "Today" : ShortDate(d));
        if (i < m_RecentScores.size()) SetText(m_RecentScores[i], score);
    }
    // The main button: play, resume, back to the game; gone once the day is played.
    std::string label;
    if (m_Active)
        label = played ? "" : "Keep playing";
    else
        label = played ? "" : (open ? "Resume today's game" : "Play today's game");
    SetActive(m_PlayButton, !label.empty());
    SetText(m_PlayLabel, label);
    SetActive(m_LeaveButton, m_Active);
    // The buttons shown share the foot of the panel.
    std::vector<eng::GameObject*> shown;
    for (eng::GameObject* b : {m_PlayButton, m_LeaveButton})
        if (b && b->ActiveSelf()) shown.push_back(b);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const eng::Vec3 at = shown[i]->transform().LocalPosition();
        shown[i]->transform().SetLocalPosition({at.x, shown.size() == 1 ? kFootY : kFootY + 70 - 140.f * static_cast<float>(i), at.z});
    }
}

}  // namespace qm
