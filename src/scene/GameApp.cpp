/*
 * Assembles the game around one scene and hands the platform loop's input, frame times and draw
 * requests on to it. Start() must come before any input, frame or drawing, since those calls use
 * m_Scene without checking it. Stepping and drawing are separate, so frames can run without being
 * shown. The preference store is made before the scene and is also saved at moments when the
 * player may not return.
 */
#include "scene/GameApp.h"

#include "engine/Log.h"
#include "game/GameRecorder.h"
#include "scene/ArtCache.h"
#include "scene/Builders.h"
#include "scene/GameArt.h"
#include "ui/SaveNotice.h"
#include "ui/UIManager.h"

namespace qm {

GameApp::GameApp(plat::Services& services, GameOptions options) : m_Services(services), m_Options(options) {
    m_Prefs = std::make_unique<eng::Prefs>(services.files(), services.files().DataDir() + "/prefs.json");
    m_Runtime = std::make_unique<eng::Runtime>(services, *m_Prefs, options.seed);
    eng::Runtime* rt = m_Runtime.get();
    // The scene is looked up at each write, not captured: a write before Start() has made it is
    // logged as frame 0.
    m_Prefs->onWrite = [this, rt] { rt->events.Push(m_Scene ? m_Scene->clock().FrameCount() : 0, "save"); };
    if (options.backgroundSaves) m_Prefs->WriteInBackground();
    if (options.syncClock) {
        m_Prefs->SyncEvery(kSyncSeconds, options.syncClock);
    } else {
        m_Prefs->SyncEvery(kSyncSeconds, [this] { return m_Scene ? m_Scene->clock().UnscaledTime() : 0.0; });
    }
}

GameApp::~GameApp() {
    // The context holds references to the scene and the runtime, so it goes first, then the scene,
    // while the runtime is still alive.
    m_Context.reset();
    m_Scene.reset();
}

void GameApp::Start() {
    m_Prefs->Load();
    m_Scene = std::make_unique<eng::Scene>(*m_Runtime);
    m_Context = std::make_unique<SceneContext>(SceneContext{*m_Scene, *m_Runtime});
    SceneContext& ctx = *m_Context;

    eng::GameObject* camObj = m_Scene->CreateObject("Main Camera");
    ctx.camera = camObj->AddComponent<eng::Camera>();
    ctx.camera->SetOrthographicSize(5);
    ctx.camera->backgroundColor = eng::Hex(0x0F1426);
    ctx.worldRoot = m_Scene->CreateObject("World");
    ctx.playCanvasObject = m_Scene->CreateObject("CanvasPlay");
    ctx.playCanvas = ctx.playCanvasObject->AddComponent<eng::Canvas>();
    ctx.playCanvas->matchWidthOrHeight = 0;
    ctx.playCanvas->sortingOrder = 10;
    int h = m_Services.renderer().OutputHeight();
    // An orthographic size of 5 shows 10 units from top to bottom, so an output 960 pixels high
    // gives 96 pixels per unit, also the fallback when no height is known.
    ctx.artPixelsPerUnit = h > 0 ? h / 10.f : 96.f;
    std::shared_ptr<ArtCache> cache;
    if (!m_Options.artVersion.empty()) cache = std::make_shared<ArtCache>(m_Services.files(), m_Options.artVersion);
    ctx.art = std::make_shared<GameArt>(GameArt::Make(m_Services.renderer(), ctx.artPixelsPerUnit, cache));
    // Started before the builders so that the worker paints while they run.
    if (m_Options.drawAhead && !m_Options.skipDrawing) ctx.art->DrawFirstScreenAhead();

    BuildSupport(ctx);
    BuildAudio(ctx);
    BuildAds(ctx);
    BuildInterface(ctx);
    BuildQuests(ctx);
    BuildGameplay(ctx);
    GameRecorder* recorder = m_Scene->CreateObject("GameRecorder")->AddComponent<GameRecorder>();
    recorder->m_Enabled = m_Options.recordGames;
    recorder->m_Seed = m_Options.seed;
    recorder->m_Build = m_Options.build;
    SaveNotice::Attach(*m_Scene);
    m_Scene->Start();
    // The hook only sets a flag; the loop must poll QuitRequested() and end the app itself.
    if (UIManager* ui = UIManager::Registered()) ui->onQuit = [this] { RequestQuit(); };
    m_Prefs->EndOfFrame();
}

void GameApp::Queue(const plat::InputEvent& e) {
    if (e.kind == plat::InputEvent::Kind::Pause && e.flag) {
        m_Prefs->Save();
        m_Prefs->Settle();  // on the disk before the system may stop us
    } else if (e.kind == plat::InputEvent::Kind::Focus && !e.flag) {
        m_Prefs->Save();  // the player may not come back: sync, without waiting for the disk
    }
    m_Scene->input().Queue(e);
}

void GameApp::Tick(double seconds) {
    m_Scene->RunFrame(seconds);
    ++m_Frames;
}

bool GameApp::DrawIfNeeded(bool force) {
    if (m_Options.skipDrawing && !force) return false;
    const bool drew = m_Scene->Draw(force);
    // The first frame is out: the effects' pictures are drawn next, away from the frames.
    if (drew && m_Options.drawAhead && !m_EffectsAhead && m_Context && m_Context->art) {
        // Set once, so the effects are handed over a single time; later calls take the other
        // branch, even when nothing was drawn, until all are uploaded.
        m_EffectsAhead = true;
        m_Context->art->DrawEffectsAhead();
    } else if (m_EffectsAhead && !m_EffectsUp && m_Context && m_Context->art) {
        m_EffectsUp = m_Context->art->UploadEffectAhead();  // one a frame, as the worker finishes them
    }
    return drew;
}

plat::Bitmap GameApp::Capture() { return m_Scene->Capture(); }

void GameApp::Quit() {
    if (GameRecorder* recorder = GameRecorder::Registered()) recorder->Flush();
    m_Prefs->Save();
    m_Prefs->Settle();
}

}  // namespace qm
