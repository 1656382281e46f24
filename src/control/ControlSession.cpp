/*
 * Turns a line of JSON into game input, frames or clock changes, and answers with a line of JSON.
 * HandleLine screens and parses the text, Handle picks the command by its `cmd` field, and the Cmd
 * methods check their fields before they touch the game. Input goes through the app's event queue,
 * so a command that queues an event also calls RunFrame to have it taken up. The shared state is
 * the app, the optional virtual clock and the tables of commands and state parts, which the
 * constructor fills before any line is handled.
 */
#include "control/ControlSession.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Prefs.h"

namespace qm {

using Json = nlohmann::json;

namespace {

// At 1/60 s a frame this is about 166,667 s, or some 46 hours of game time. The error texts in
// CmdAdvance spell the number out, so they have to change with it.
constexpr long kMaxAdvanceFrames = 10'000'000;

// A number field: present and numeric, else an error text.
bool ReadNumber(const Json& r, const char* field, double& out, std::string& err) {
    // The presence check has to come first: `r` is const, and the const operator[] of
    // nlohmann::json must not be used with a key that is absent.
    if (!r.contains(field)) {
        err = std::string("missing field: ") + field;
        return false;
    }
    const Json& v = r[field];
    if (!v.is_number()) {
        err = std::string("wrong type: ") + field + " must be a number";
        return false;
    }
    out = v.get<double>();
    // JSON text cannot spell NaN or infinity, but Handle also takes a Json built in code, which
    // can hold them. NaN would slip through the range checks of the callers, since both `s < 0`
    // and `s > limit` are false for it. On this failure `out` has already been written, so callers
    // must go by the return value.
    if (!std::isfinite(out)) {
        err = std::string("bad value: ") + field + " must be finite";
        return false;
    }
    return true;
}

// On failure `out` keeps its old value and `err` names the field, so callers can chain several
// reads with || and report the first that failed.
bool ReadString(const Json& r, const char* field, std::string& out, std::string& err) {
    if (!r.contains(field)) {
        err = std::string("missing field: ") + field;
        return false;
    }
    if (!r[field].is_string()) {
        err = std::string("wrong type: ") + field + " must be a string";
        return false;
    }
    out = r[field].get<std::string>();
    return true;
}

// Strict about the type: 0, 1 and "true" are refused, not converted.
bool ReadBool(const Json& r, const char* field, bool& out, std::string& err) {
    if (!r.contains(field)) {
        err = std::string("missing field: ") + field;
        return false;
    }
    if (!r[field].is_boolean()) {
        err = std::string("wrong type: ") + field + " must be true or false";
        return false;
    }
    out = r[field].get<bool>();
    return true;
}

// Parses one request; `duplicate` names the first key that appears twice in one object (the
// parser alone would keep the last one without a word).
Json ParseRequest(const std::string& line, std::string& duplicate) {
    // Used as a stack, so a key is compared just with those of its own object: {"a":{"a":1}}
    // passes, while {"a":1,"a":2} reports "a".
    std::vector<std::set<std::string>> open;  // the keys of each object being read
    auto seen = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == Json::parse_event_t::object_end && !open.empty()) {
            open.pop_back();
        } else if (event == Json::parse_event_t::key && !open.empty() && parsed.is_string()) {
            if (!open.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
                duplicate = parsed.get<std::string>();
            }
        }
        // True tells the parser to keep the value; this callback watches and filters nothing.
        return true;
    };
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the caller must test for.
    return Json::parse(line, seen, false);
}

// The key names that CmdKey accepts. A misspelt name gets an error instead of an event that the
// game might quietly ignore. The set is built on the first call and shared after that.
const std::set<std::string>& KeyNames() {
    static const std::set<std::string> k{"back", "1", "2", "3", "left", "right", "up", "down",
                                         "enter", "space", "r", "s", "tab", "escape"};
    return k;
}

}  // namespace

// The Register functions call back into this object while it is being constructed, which works
// because the command map and the state part list are already built when the body starts. The
// order of the calls is the order in which the parts add to `state`.
ControlSession::ControlSession(GameApp& app, plat::VirtualWallClock* clock) : m_App(app), m_Clock(clock) {
    RegisterGameplayControl(*this);
    RegisterInterfaceControl(*this);
    RegisterQuestControl(*this);
    RegisterAudioControl(*this);
    RegisterAdsControl(*this);
    RegisterStatsControl(*this);
    RegisterDailyControl(*this);
}

Json ControlSession::Error(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

std::string ControlSession::HandleLine(const std::string& line) {
    Json answer;
    std::string duplicate;
    if (line.find_first_not_of(" \t") == std::string::npos) {
        answer = Error("empty line: each line must be one JSON object");
    } else if (line.find('\0') != std::string::npos) {
        answer = Error("bad line: a NUL byte is not allowed in a line");
    } else {
        Json request = ParseRequest(line, duplicate);
        // Tested before `duplicate`, because a line can repeat a key and then break off; the
        // syntax error is the one reported.
        if (request.is_discarded()) {
            answer = Error("not JSON: the line must be one JSON object");
        } else if (!duplicate.empty()) {
            answer = Error("duplicate field: " + duplicate + " appears more than once");
        } else {
            answer = Handle(request);
        }
    }
    // What the command saved is on the disk before it is answered: a script may kill the game
    // the moment it reads the answer and find that move in the saved game.
    m_App.prefs().Settle();
    // Handle sets the frame itself, except when it returns early for a request that is no object
    // or has no usable `cmd`. Those answers and the errors made above get it here.
    if (!answer.contains("frame")) answer["frame"] = m_App.Frame();
    // An indent of -1 keeps the answer on one line. The replace handler swaps invalid UTF-8, say
    // from a file path, for the replacement character, where the default would throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The clock moves before Tick, so game code that reads the wall time during the frame sees the new
// time. The end hook runs after drawing, so a timer between the two hooks covers the update and
// the drawing.
void ControlSession::RunFrame() {
    if (onFrameStart) onFrameStart();
    if (m_Clock) m_Clock->Advance(kFrameSeconds);
    m_App.Tick(kFrameSeconds);
    m_App.DrawIfNeeded();
    if (onFrameEnd) onFrameEnd();
}

// `done` is not asked before the first frame, so with a positive maxFrames at least one frame runs
// even if it holds already. With maxFrames 0 no frame runs and the answer is the present value of
// `done`.
bool ControlSession::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        RunFrame();
        if (done()) return true;
    }
    return done();
}

void ControlSession::QueuePointer(plat::InputEvent::Kind kind, float x, float y) {
    plat::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    m_App.Queue(e);
}

Json ControlSession::Handle(const Json& r) {
    // HandleLine lets through any valid JSON, such as 5 or [1], so the object test belongs here,
    // before a field is read.
    if (!r.is_object()) return Error("not an object: each line must be a JSON object");
    std::string cmd, err;
    if (!ReadString(r, "cmd", cmd, err)) return Error(err);

    Json a;
    if (cmd == "state") {
        a = State();
    } else if (cmd == "pointer") {
        a = CmdPointer(r);
    } else if (cmd == "advance") {
        a = CmdAdvance(r);
    } else if (cmd == "key") {
        a = CmdKey(r);
    } else if (cmd == "resize") {
        a = CmdResize(r);
    } else if (cmd == "focus") {
        a = CmdFocusPause(r, true);
    } else if (cmd == "pause") {
        a = CmdFocusPause(r, false);
    } else if (cmd == "click") {
        a = CmdClick(r);
    } else if (cmd == "screenshot") {
        a = CmdScreenshot(r);
    } else if (cmd == "clock") {
        a = CmdClock(r);
    } else if (cmd == "events") {
        a = Json{{"ok", true}, {"events", m_App.runtime().events.Take()}};
    } else if (cmd == "prefs") {
        a = Json{{"ok", true}, {"prefs", m_App.prefs().Snapshot()}};
    } else if (cmd == "quit") {
        m_App.Quit();
        // Set beside the app's own flag, so QuitRequested is true from here on. The session quits
        // even when the answer below is ok:false because the progress could not be saved.
        m_Quit = true;
        const eng::Prefs& prefs = m_App.prefs();
        a = prefs.Failing() ? Error("progress could not be saved to " + prefs.Path() + ": " + prefs.Problem())
                            : Json{{"ok", true}};
    } else if (auto it = m_Commands.find(cmd); it != m_Commands.end()) {
        a = it->second(*this, r);
    } else if (cmd == "drop" || cmd == "ads") {
        a = Error("not available: " + cmd);
    } else {
        a = Error("unknown command: " + cmd);
    }
    // Read after the command ran, so it is the frame the command ended on, and it replaces a
    // `frame` that a handler set. A handler must return a JSON object, or this write throws.
    a["frame"] = m_App.Frame();
    return a;
}

// Runs no frame, so asking for the state does not move the game on.
Json ControlSession::State() {
    Json s = Json::object();
    s["ok"] = true;
    s["frame"] = m_App.Frame();
    eng::Scene& scene = m_App.scene();
    s["screen"] = {{"w", scene.ScreenWidth()}, {"h", scene.ScreenHeight()}};
    if (eng::Camera* cam = scene.MainCamera()) {
        eng::Vec3 p = cam->transform().Position();
        s["camera"] = {{"size", cam->OrthographicSize()}, {"x", p.x}, {"y", p.y}};
    }
    s["buttons"] = Buttons();
    {
        const eng::Button* held = m_App.scene().PressedButton();
        // Null both when no button is held and when the held one has no automation name.
        s["pressed"] = held && !held->automationName.empty() ? Json(held->automationName) : Json(nullptr);
    }
    // Present while the store cannot write its file: why, in the words the notice shows.
    if (m_App.prefs().Failing()) s["saveProblem"] = m_App.prefs().Problem();
    // The parts run last and write into the same object, so a part that reuses a name from above
    // replaces that value.
    for (auto& part : m_StateParts) part(*this, s);
    return s;
}

// Visible, interactable buttons that a press at their centre would hit.
Json ControlSession::Buttons() {
    Json list = Json::array();
    eng::Scene& scene = m_App.scene();
    for (eng::Button* b : scene.Buttons()) {
        if (b->automationName.empty() || !b->IsActiveAndEnabled() || !b->interactable) continue;
        const eng::Canvas* canvas = nullptr;
        eng::UIBox box = eng::ResolveUIBox(b->gameObject(), &canvas);
        if (!canvas) continue;
        eng::Vec2 c = canvas->CanvasToScreen(box.center);
        // Asks the scene what a press at the centre would hit. A button whose centre lies under
        // another one is left out, even if its edges still show.
        if (scene.ButtonAt(c) != b) continue;
        // The box's size on the screen too (from two opposite corners).
        const eng::Vec2 a = canvas->CanvasToScreen(box.center - box.size * 0.5f);
        const eng::Vec2 z = canvas->CanvasToScreen(box.center + box.size * 0.5f);
        // The absolute differences keep the width and height positive whichever way the screen
        // axes run compared with the canvas.
        list.push_back({{"name", b->automationName}, {"x", c.x}, {"y", c.y}, {"w", std::fabs(z.x - a.x)},
                        {"h", std::fabs(z.y - a.y)}});
    }
    return list;
}

Json ControlSession::CmdPointer(const Json& r) {
    std::string action, err;
    double x = 0, y = 0;
    if (!ReadString(r, "action", action, err) || !ReadNumber(r, "x", x, err) || !ReadNumber(r, "y", y, err)) return Error(err);
    using K = plat::InputEvent::Kind;
    K kind;
    if (action == "down") {
        kind = K::PointerDown;
    } else if (action == "move") {
        kind = K::PointerMove;
    } else if (action == "up") {
        kind = K::PointerUp;
    } else {
        return Error("bad value: action must be \"down\", \"move\" or \"up\"");
    }
    QueuePointer(kind, static_cast<float>(x), static_cast<float>(y));
    // One frame for each pointer command, so a press and a release sent as two requests fall in
    // two different frames.
    RunFrame();
    return Json{{"ok", true}};
}

Json ControlSession::CmdAdvance(const Json& r) {
    long frames = 0;
    // `frames` wins if both fields are given.
    if (r.contains("frames")) {
        if (!r["frames"].is_number_integer()) return Error("wrong type: frames must be an integer");
        frames = r["frames"].get<long>();
        if (frames < 0) return Error("bad value: frames must not be negative");
    } else if (r.contains("seconds")) {
        double s = 0;
        std::string err;
        if (!ReadNumber(r, "seconds", s, err)) return Error(err);
        if (s < 0) return Error("bad value: seconds must not be negative");
        // Checked before the conversion: a number past a long's range has no frame count.
        if (s * 60.0 > static_cast<double>(kMaxAdvanceFrames)) return Error("bad value: at most 10000000 frames at once");
        // Rounds up, so a part of a frame runs as a whole one: 0.51 s gives 30.6 and so 31 frames.
        // Taking off 1e-9 keeps a product that rounding left a hair above a whole number from
        // costing one frame more.
        frames = static_cast<long>(std::ceil(s * 60.0 - 1e-9));
    } else {
        return Error("missing field: frames or seconds");
    }
    if (frames > kMaxAdvanceFrames) return Error("bad value: at most 10000000 frames at once");
    // Stops early once the app asks to quit and still answers ok; the `frame` in the answer shows
    // how far it got.
    for (long i = 0; i < frames && !m_App.QuitRequested(); ++i) RunFrame();
    return Json{{"ok", true}};
}

Json ControlSession::CmdKey(const Json& r) {
    std::string key, err;
    if (!ReadString(r, "key", key, err)) return Error(err);
    if (!KeyNames().count(key)) return Error("bad value: unknown key \"" + key + "\"");
    plat::InputEvent down;
    down.kind = plat::InputEvent::Kind::KeyDown;
    down.key = key;
    plat::InputEvent up = down;
    up.kind = plat::InputEvent::Kind::KeyUp;
    // Both events go into the same frame, so this is a tap and cannot hold a key down over several
    // frames.
    m_App.Queue(down);
    m_App.Queue(up);
    RunFrame();
    return Json{{"ok", true}};
}

Json ControlSession::CmdResize(const Json& r) {
    if (!r.contains("w") || !r.contains("h")) return Error(std::string("missing field: ") + (r.contains("w") ? "h" : "w"));
    if (!r["w"].is_number_integer() || !r["h"].is_number_integer()) return Error("wrong type: w and h must be integers");
    long w = r["w"].get<long>(), h = r["h"].get<long>();
    // Checked while still long, so the casts to int below cannot lose anything.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return Error("bad value: w and h must be 64 to 8192 pixels");
    // The output is resized before the game hears of it. If there is no callback or it refuses, no
    // event is queued and no frame runs.
    if (!onResize || !onResize(static_cast<int>(w), static_cast<int>(h))) return Error("not available: this output cannot be resized");
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::Resize;
    e.width = static_cast<int>(w);
    e.height = static_cast<int>(h);
    m_App.Queue(e);
    RunFrame();
    return Json{{"ok", true}};
}

Json ControlSession::CmdFocusPause(const Json& r, bool focus) {
    bool flag = false;
    std::string err;
    // The field follows the command: `focus` reads `focused` and `pause` reads `paused`.
    if (!ReadBool(r, focus ? "focused" : "paused", flag, err)) return Error(err);
    plat::InputEvent e;
    e.kind = focus ? plat::InputEvent::Kind::Focus : plat::InputEvent::Kind::Pause;
    e.flag = flag;
    m_App.Queue(e);
    RunFrame();
    return Json{{"ok", true}};
}

Json ControlSession::CmdClick(const Json& r) {
    std::string name, err;
    if (!ReadString(r, "button", name, err)) return Error(err);
    Json buttons = Buttons();
    const Json* found = nullptr;
    for (const auto& b : buttons)
        if (b["name"] == name) found = &b;  // the last listed is the topmost
    if (!found) return Error("no visible, interactable, uncovered button named " + name);
    float x = (*found)["x"].get<float>(), y = (*found)["y"].get<float>();
    // Press and release get a frame each, so the game handles the press before the release
    // arrives. Both use the centre found beforehand, even if the button moves during the first
    // frame.
    QueuePointer(plat::InputEvent::Kind::PointerDown, x, y);
    RunFrame();
    QueuePointer(plat::InputEvent::Kind::PointerUp, x, y);
    RunFrame();
    return Json{{"ok", true}};
}

Json ControlSession::CmdScreenshot(const Json& r) {
    std::string path, err;
    if (!ReadString(r, "path", path, err)) return Error(err);
    if (path.empty()) return Error("bad value: path must not be empty");
    plat::Bitmap shot = m_App.Capture();
    // A width of 0 counts as a failed capture, and the save is then not tried.
    if (shot.width == 0 || !m_App.services().images().SavePng(path, shot)) return Error("could not write the screenshot to " + path);
    return Json{{"ok", true}, {"path", path}, {"w", shot.width}, {"h", shot.height}};
}

// Takes the first of `advance`, `set` and `zone` that is present and ignores the others. It runs
// no frame, so the game meets the new time in the next one.
Json ControlSession::CmdClock(const Json& r) {
    if (!m_Clock) return Error("not available: the wall clock is not virtual");
    if (r.contains("advance")) {
        double s = 0;
        std::string err;
        if (!ReadNumber(r, "advance", s, err)) return Error(err);
        // The limit holds in both directions; a negative number passes and asks the clock to go
        // back.
        if (std::abs(s) > 1e11) return Error("bad value: advance is too large");
        m_Clock->Advance(s);
    } else if (r.contains("set")) {
        std::string text, err;
        if (!ReadString(r, "set", text, err)) return Error(err);
        auto t = plat::LocalDateTime::ParseIso(text);
        if (!t) return Error("bad value: set must be YYYY-MM-DDTHH:MM:SS");
        m_Clock->Set(*t);
    } else if (r.contains("zone")) {
        // A change of time zone, in minutes east of universal time: the local clock jumps by
        // the difference.
        if (!r["zone"].is_number_integer()) return Error("wrong type: zone must be an integer of minutes");
        // Read as 64 bits and checked against 18 hours either way before it is narrowed to int.
        const auto zone = r["zone"].get<std::int64_t>();
        if (zone < -18 * 60 || zone > 18 * 60) return Error("bad value: zone must lie within -1080 and 1080 minutes");
        m_Clock->SetZone(static_cast<int>(zone));
    } else {
        return Error("missing field: advance, set or zone");
    }
    return Json{{"ok", true}, {"now", m_Clock->Now().ToIso()}, {"zone", *m_Clock->UtcOffsetMinutes()}};
}

}  // namespace qm
