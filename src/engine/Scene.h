#pragma once
// The scene: owns every object, runs the frame in a fixed order, draws only what changed.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/EventLog.h"
#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "platform/Services.h"

namespace eng {

class Animator;
class Button;
class Camera;
class Canvas;
class Prefs;
class SpriteRenderer;

/// What outlives a scene and is shared with the app: the platform services, the preference
/// store, the event log, the dispatcher and the random sources. Owned by the app (or a test).
/// `random` deals the game's shapes; `effectRandom` scatters the pieces of bursts and picks the
/// praise words, so how many pieces flew never changes which shapes come next.
struct Runtime {
    plat::Services& services;
    Prefs& prefs;
    EventLog events;
    Dispatcher dispatcher;
    Random random;
    Random effectRandom;
    Runtime(plat::Services& s, Prefs& p, std::uint64_t seed = 1)
        : services(s), prefs(p), random(seed), effectRandom(seed ^ 0x9E3779B97F4A7C15ull) {}
};

/// One scene. The frame (RunFrame) runs: dispatcher → input (UI presses, focus, pause) →
/// pending OnStart → OnFrame → sequences → tweens and animators → OnLateFrame → end-of-frame
/// sequences → destruction of destroyed objects → preference write. Draw() draws when
/// something visible changed (NeedsDraw) or when forced.
/// Only one scene is current at a time (the last constructed); Scene::Current() reaches it.
class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene constructed last and not yet destroyed, or null.
    static Scene* Current();

    /// Makes an object (root when `parent` is null). The scene owns it.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Finds a root or child object by name (first made first), or null.
    GameObject* Find(const std::string& name) const;

    /// Starts the scene: OnSceneStart of every active component, then OnStart of each. Later
    /// objects get theirs when made active.
    void Start();
    bool Started() const { return m_Started; }
    /// Runs one frame of `dt` seconds (unscaled; the clock applies the time scale).
    void RunFrame(double dt);
    /// True when something visible changed since the last Draw.
    bool NeedsDraw() const { return m_Dirty; }
    /// Marks the screen as changed (anything visible calls this when it changes).
    void MarkDirty() { m_Dirty = true; }
    /// Draws the world and the canvases and presents. Returns false when nothing was drawn
    /// (not dirty and not forced).
    bool Draw(bool force = false);
    /// Draws without presenting and returns the picture (screenshots always draw).
    plat::Bitmap Capture();
    /// Sends focus or pause to every active component.
    void SendFocus(bool focused);
    void SendPause(bool paused);

    FrameClock& clock() { return m_Clock; }
    const FrameClock& clock() const { return m_Clock; }
    Input& input() { return m_Input; }
    TweenManager& tweens() { return m_Tweens; }
    ObjectPool& pool() { return m_Pool; }
    Runtime& runtime() { return m_Runtime; }
    plat::Services& services() { return m_Runtime.services; }
    Prefs& prefs() { return m_Runtime.prefs; }
    Random& random() { return m_Runtime.random; }
    /// The looks' own chance (burst pieces, praise words): never the dealing's.
    Random& effectRandom() { return m_Runtime.effectRandom; }
    /// Pushes an event for the automation interface, stamped with the current frame.
    void PushEvent(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    /// Output size in pixels.
    int ScreenWidth() const;
    int ScreenHeight() const;
    /// The first registered camera, or null.
    Camera* MainCamera() const { return m_Cameras.empty() ? nullptr : m_Cameras.front(); }
    /// The topmost press-catching UI element at a screen pixel, and the button it belongs to
    /// (null when the press would hit no interactable button). With a minimum touch size, a
    /// press that hits no button but lies within a small button's touch target (its box grown
    /// to that size, centred) takes that button when nothing of another canvas lies over the
    /// press and the button is topmost at its own centre; of several, the one whose box is
    /// nearest the press.
    Button* ButtonAt(Vec2 screen) const;
    /// The smallest touch target in screen pixels (each side; 0, the default: a button's box
    /// only). Fingers are coarse: a phone's browser sets 44 CSS px.
    void SetMinTouchSize(float screenPixels) { m_MinTouchSize = screenPixels > 0 ? screenPixels : 0; }
    float MinTouchSize() const { return m_MinTouchSize; }
    /// The button held by the pointer now (pressed and not yet released), or null.
    Button* PressedButton() const { return m_PressedButton; }
    /// True when some press-catching UI element lies under the screen pixel.
    bool UIAt(Vec2 screen) const;
    /// Every button (active or not), in creation order.
    const std::vector<Button*>& Buttons() const { return m_Buttons; }
    /// Objects made and not yet destroyed.
    std::size_t ObjectCount() const { return m_Objects.size(); }
    /// Sequences running now.
    std::size_t SequenceCount() const;

    // Registration of drawing and timing components (called by their constructors).
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    void RegisterSprite(SpriteRenderer* s);
    void UnregisterSprite(SpriteRenderer* s);
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    void RegisterAnimator(Animator* a);
    void UnregisterAnimator(Animator* a);
    void RegisterButton(Button* b);
    void UnregisterButton(Button* b);
    long NextCreationIndex() { return m_NextIndex++; }

    // Sequences (Component's StartSequence and friends land here).
    bool StartSequence(Component* owner, const std::string& name, Sequence seq);
    void StopSequence(Component* owner, const std::string& name);
    void StopAllSequences(Component* owner);
    bool IsSequenceRunning(const Component* owner, const std::string& name) const;

    // Lifecycle plumbing used by GameObject.
    void ComponentAdded(Component* c);
    void ActivationChanged(GameObject& obj, bool nowActive);
    void ScheduleDestroy(GameObject* obj);
    // The object's activity in the hierarchy or its destruction changed (see m_Awake).
    void NoteAwake(const GameObject& obj);
    /// Current phase stamp (frame × 4 + phase) for end-of-frame waits.
    long PhaseStamp() const { return m_Clock.FrameCount() * 4 + m_Phase; }

private:
    struct SeqEntry {
        Component* owner;
        std::string name;
        Sequence seq;
        bool running = false;
        bool killed = false;
    };
    void RunSequences(bool endOfFrame);
    void Kill(SeqEntry& e);
    void Purge();
    template <class Fn>
    void ForEachActiveComponent(Fn&& fn);
    // The frame's walk: OnFrame (late false) or OnLateFrame of every active component that has one.
    void FrameWalk(bool late);
    void DestroyPending();
    void DestroyNow(GameObject* obj);
    void HandleUIPointer();
    void DrawWorld(class Renderer2D& r2);
    void DrawCanvases(class Renderer2D& r2);

    Runtime& m_Runtime;
    FrameClock m_Clock;
    Input m_Input;
    TweenManager m_Tweens;
    ObjectPool m_Pool;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    // For each of m_Objects: active in the hierarchy and not destroyed. The frame's walks read
    // these bytes instead of each of a few thousand (mostly pooled, idle) objects.
    std::vector<std::uint8_t> m_Awake;
    // For each of m_Objects: bit 0 when none of its components has an OnFrame of its own, bit 1
    // when none has an OnLateFrame (known once each has been called). The frame's walks pass such
    // objects by without reading them; a component added clears its object's bits.
    std::vector<std::uint8_t> m_Quiet;
    std::vector<GameObject*> m_PendingDestroy;
    std::vector<Component*> m_PendingStart;
    std::list<SeqEntry> m_Sequences;
    std::vector<Camera*> m_Cameras;
    std::vector<SpriteRenderer*> m_Sprites;
    // Each sprite's object's place, beside it: the draw reads the awake bytes of ~3000 sprites'
    // objects (most pooled and asleep) without touching a sprite of a sleeping one.
    std::vector<std::size_t> m_SpriteObjects;
    // The frame's sprites to draw with their order's keys (kept for its storage).
    struct VisibleSprite {
        int layer, order;
        long creation;
        SpriteRenderer* sprite;
    };
    std::vector<VisibleSprite> m_Visible;
    std::vector<Canvas*> m_Canvases;
    std::vector<Animator*> m_Animators;
    // The frame's animators (kept for its storage), and those that went while they advanced.
    std::vector<Animator*> m_AnimatorWalk;
    std::vector<Animator*> m_AnimatorsGone;
    bool m_AdvancingAnimators = false;
    std::vector<Button*> m_Buttons;
    Button* m_PressedButton = nullptr;
    float m_MinTouchSize = 0;
    bool m_Started = false;
    bool m_Dirty = true;
    bool m_InFrame = false;
    int m_Phase = 0;
    long m_NextIndex = 0;
    Scene* m_Previous = nullptr;
};

}  // namespace eng
