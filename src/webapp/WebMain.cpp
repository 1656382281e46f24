// Quillmere in a browser: wires the web platform services into the game and lets the browser's
// frame callback drive it, or (with ?control in the address) the automation interface.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "control/AutoPlayer.h"
#include "control/ControlSession.h"
#include "platform/DesktopNotifications.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebFileSystem.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebImageCodec.h"
#include "platform/web/WebLinks.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebText.h"
#include "platform/web/WebWallClock.h"
#include "scene/GameApp.h"

namespace {

constexpr double kFontWaitSeconds = 3.0;  // start with the fallback font after this long
constexpr double kMinTouchCssPixels = 44;

struct WebGame {
    plat::web::PageOptions options;
    plat::Services services;
    plat::web::WebRenderer* renderer = nullptr;
    plat::VirtualWallClock* virtualClock = nullptr;
    std::unique_ptr<qm::GameApp> app;
    std::unique_ptr<qm::ControlSession> session;
    double startedAt = 0;
    double last = 0;
    bool ended = false;
    std::string answer;
};

WebGame* g_Game = nullptr;

void End(WebGame& g) {
    if (g.ended) return;
    g.ended = true;
    g.app->Quit();
    emscripten_cancel_main_loop();
    plat::web::WebPage::ShowEnded();
}

void Begin(WebGame& g) {
    EM_ASM({ Module.qm.marks.startBegins = performance.now(); });
    qm::GameOptions options;
    options.seed = g.options.seed;
    // Recordings would share the page's storage quota with the saved game: none are kept here.
    options.recordGames = false;
    g.app = std::make_unique<qm::GameApp>(g.services, options);
    g.app->Start();
    g.session = std::make_unique<qm::ControlSession>(*g.app, g.virtualClock);
    g.session->onResize = [&g](int w, int h) {
        if (!g.options.control) return false;
        plat::web::WebPage::FixOutputSize(w, h);  // the script's size from now on, not the page's
        return g.renderer->Resize(w, h);
    };
    EM_ASM({ Module.qm.marks.started = performance.now(); });
    g.app->DrawIfNeeded(true);
    g.last = emscripten_get_now();
    EM_ASM({ Module.qm.marks.drawn = performance.now(); });
}

// Fingers need 44 CSS px a target (the page's pixel ratio follows zoom and screens).
void KeepTouchSize(WebGame& g) {
    g.app->scene().SetMinTouchSize(static_cast<float>(kMinTouchCssPixels * plat::web::WebPage::PixelRatio()));
}

void Frame() {
    WebGame& g = *g_Game;
    if (!g.app) {
        const double waited = (emscripten_get_now() - g.startedAt) / 1000.0;
        if (!plat::web::WebText::FontReady() && waited < kFontWaitSeconds) return;
        Begin(g);
        KeepTouchSize(g);
        return;
    }
    KeepTouchSize(g);
    const std::vector<plat::InputEvent> events = plat::web::WebPage::Poll();
    if (g.options.control) {
        // Scripts move time: a new page size resizes the canvas now (redrawn at once, as it starts
        // blank) and reaches the game at the next frame a script runs, as the `resize` command's.
        bool resized = false;
        for (const plat::InputEvent& e : events) {
            if (e.kind == plat::InputEvent::Kind::Resize) {
                if (!g.renderer->Resize(e.width, e.height)) continue;
                resized = true;
            }
            if (e.kind == plat::InputEvent::Kind::Resize || e.kind == plat::InputEvent::Kind::Expose) g.app->Queue(e);
        }
        g.app->DrawIfNeeded(resized);
        if (g.session->QuitRequested()) End(g);
        return;
    }
    const double start = emscripten_get_now();
    for (plat::InputEvent e : events) {
        if (e.kind == plat::InputEvent::Kind::Resize) {
            if (!g.renderer->Resize(e.width, e.height)) continue;
            g.app->Queue(e);
            e.kind = plat::InputEvent::Kind::Expose;  // a resized canvas starts blank
        }
        g.app->Queue(e);
    }
    const double dt = std::clamp((start - g.last) / 1000.0, 0.0, 0.1);
    g.last = start;
    g.app->Tick(dt);
    const bool drew = g.app->DrawIfNeeded();
    plat::web::WebPage::RecordFrameTime(emscripten_get_now() - start, drew);
    if (g.app->QuitRequested()) End(g);
}

}  // namespace

extern "C" {

/// The automation interface from the page: one JSON request line in, the answer line out (valid
/// until the next call). Before the game has started: ok:false.
EMSCRIPTEN_KEEPALIVE const char* qm_web_control(const char* line) {
    WebGame* g = g_Game;
    if (!g || !g->app || !g->session) return R"({"ok":false,"error":"not started yet"})";
    if (g->ended) {
        g->answer = R"({"ok":false,"error":"the game has ended"})";
        return g->answer.c_str();
    }
    g->answer = g->session->HandleLine(line ? line : "");
    if (g->session->QuitRequested()) End(*g);
    return g->answer.c_str();
}

/// Control mode only: the bot plays `games` whole games (in virtual time, drawing each frame as
/// play does) and the answer is its statistics line; for measuring the page after long play.
EMSCRIPTEN_KEEPALIVE const char* qm_web_autoplay(int games) {
    WebGame* g = g_Game;
    if (!g || !g->app || !g->session || g->ended || !g->options.control || games < 1) {
        return R"({"ok":false,"error":"autoplay needs a started game in control mode"})";
    }
    qm::AutoPlayer bot(*g->session, g->virtualClock);
    const bool ok = bot.Play(games);
    nlohmann::json j = bot.Stats().ToJson(0);
    j["ok"] = ok;
    g->answer = j.dump();
    return g->answer.c_str();
}

/// True (1) once the game has started and drawn its first frame.
EMSCRIPTEN_KEEPALIVE int qm_web_started() { return g_Game && g_Game->app ? 1 : 0; }

/// Writes the preference store now (the page is being hidden or left).
EMSCRIPTEN_KEEPALIVE void qm_web_flush() {
    if (g_Game && g_Game->app && !g_Game->ended) g_Game->app->prefs().Save();
}
}

int main() {
    EM_ASM({ Module.qm.marks.main = performance.now(); });
    g_Game = new WebGame();  // lives as long as the page
    WebGame& g = *g_Game;
    g.options = plat::web::WebPage::ReadOptions();
    plat::web::WebPage::Install("canvas", g.options);

    auto renderer = std::make_unique<plat::web::WebRenderer>("canvas");
    g.renderer = renderer.get();
    g.services.SetRenderer(std::move(renderer));
    g.services.SetText(std::make_unique<plat::web::WebText>(*g.renderer));
    g.services.SetAudio(std::make_unique<plat::web::WebAudio>());
    auto files = std::make_unique<plat::web::WebFileSystem>(g.options.dataDir);
    plat::FileSystem& fileRef = *files;
    g.services.SetFiles(std::move(files));
    g.services.SetImages(std::make_unique<plat::web::WebImageCodec>(fileRef));
    g.services.SetLinks(std::make_unique<plat::web::WebLinks>());
    g.services.SetClipboard(std::make_unique<plat::web::WebClipboard>());
    g.services.SetShare(std::make_unique<plat::web::WebShare>(fileRef));
    // Scripts (?control) get the desktop's answers: no motor there, as on the desktop.
    if (!g.options.control) g.services.SetHaptics(std::make_unique<plat::web::WebHaptics>());
    g.services.SetNotifications(std::make_unique<plat::DesktopNotifications>(g.services));
    // Test ads from the simulated network (delivering on this thread: the page has no other),
    // behaving as ?ads= asks; its test screen is drawn by the game over the canvas.
    g.services.SetAds(std::make_unique<plat::SimulatedAdNetwork>(
        plat::AdSettings::Profile(g.options.ads).value_or(plat::AdSettings{})));
    if (g.options.control) {
        plat::LocalDateTime start{2026, 1, 1, 12, 0, 0};
        if (auto t = plat::LocalDateTime::ParseIso(g.options.clock)) start = *t;
        auto clock = std::make_unique<plat::VirtualWallClock>(start);
        g.virtualClock = clock.get();
        g.services.SetWallClock(std::move(clock));
    } else {
        g.services.SetWallClock(std::make_unique<plat::web::WebWallClock>());
    }
    g.startedAt = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
