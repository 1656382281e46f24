#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Renderer2D.h"
#include "engine/SpriteRenderer.h"

namespace eng {

namespace {
// Awaiters carry no scene pointer, so the detail functions below read the clock through this one.
// With no scene they report zero.
Scene* g_Current = nullptr;
// Waits are given in float seconds and frame times add up in doubles: a wait ends on the frame
// whose time is within this much of its end (far below one frame), so 0.1 s is 6 frames at 60.
constexpr double kWaitSlack = 1e-5;

template <class T>
void Erase(std::vector<T*>& v, T* p) {
    // Keeps the order of the rest, which matters for cameras, where the front one is the main one.
    // A pointer that isn't in the list changes nothing.
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

namespace detail {
long CurrentFrame() { return g_Current ? g_Current->clock().FrameCount() : 0; }
long CurrentStamp() { return g_Current ? g_Current->PhaseStamp() : 0; }
double CurrentTime(bool scaled) {
    if (!g_Current) return 0;
    return scaled ? g_Current->clock().Time() : g_Current->clock().UnscaledTime();
}
}  // namespace detail

// m_Previous takes the old current scene before the body overwrites it, so that the destructor can
// hand it back.
Scene::Scene(Runtime& runtime) : m_Runtime(runtime), m_Pool(*this), m_Previous(g_Current) { g_Current = this; }

Scene::~Scene() {
    // Sequences first (their guards may still touch objects), then objects, children before
    // parents so every destructor sees a whole tree above it.
    for (auto& e : m_Sequences) {
        // Marked before Reset, because destructors of the coroutine's locals may call back into
        // StopSequence, which then skips this entry.
        e.killed = true;
        e.seq.Reset();
    }
    m_Sequences.clear();
    // reset() empties the slot before the object's destructor runs, so Find skips it and NoteAwake
    // sees that the object no longer holds its place.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it) it->reset();
    m_Objects.clear();
    if (g_Current == this) g_Current = m_Previous;
}

Scene* Scene::Current() { return g_Current; }

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    m_Objects.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* obj = m_Objects.back().get();
    obj->m_Index = m_Objects.size() - 1;
    m_Awake.push_back(1);
    m_Quiet.push_back(0);
    if (parent) obj->transform().SetParent(parent, false);
    MarkDirty();
    return obj;
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& o : m_Objects)
        if (o && !o->IsDestroyed() && o->Name() == name) return o.get();
    return nullptr;
}

void Scene::ComponentAdded(Component* c) {
    if (auto* cam = dynamic_cast<Camera*>(c)) RegisterCamera(cam);
    if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) RegisterSprite(sr);
    if (auto* cv = dynamic_cast<Canvas*>(c)) RegisterCanvas(cv);
    if (auto* an = dynamic_cast<Animator*>(c)) RegisterAnimator(an);
    if (auto* bt = dynamic_cast<Button*>(c)) RegisterButton(bt);
    const GameObject& obj = c->gameObject();
    if (obj.m_Index < m_Quiet.size() && m_Objects[obj.m_Index].get() == &obj) m_Quiet[obj.m_Index] = 0;
    MarkDirty();
    if (!m_Started || !c->gameObject().ActiveInHierarchy()) return;
    c->m_SceneStarted = true;
    c->OnSceneStart();
    c->OnActivate();
    m_PendingStart.push_back(c);
}

void Scene::ActivationChanged(GameObject& obj, bool nowActive) {
    if (!m_Started) return;
    // Walked by index because a hook may add a component and so reallocate the vector.
    for (std::size_t i = 0; i < obj.m_Components.size(); ++i) {
        Component* c = obj.m_Components[i].get();
        if (nowActive) {
            if (!c->m_SceneStarted) {
                c->m_SceneStarted = true;
                c->OnSceneStart();
            }
            c->OnActivate();
            // A component switched off and on again before its start can be queued twice; the
            // m_Started test where the queue is run keeps OnStart to one call.
            if (!c->m_Started) m_PendingStart.push_back(c);
        } else if (c->m_SceneStarted) {
            c->OnDeactivate();
            // Deactivation ends the sequences for good: their frames are destroyed, and activating
            // the object again does not bring them back.
            StopAllSequences(c);
            if (m_PressedButton && static_cast<Component*>(m_PressedButton) == c) m_PressedButton = nullptr;
        }
    }
}

void Scene::Start() {
    if (m_Started) return;
    m_Started = true;
    // Collected before any hook runs, since hooks can create objects and grow m_Objects. As
    // m_Started is already set, components made from here on go through ComponentAdded instead.
    std::vector<Component*> all;
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        GameObject* o = m_Objects[i].get();
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->m_Components) all.push_back(c.get());
    }
    for (Component* c : all) {
        // Tested again because an earlier hook may have switched this object off, or on through
        // ActivationChanged, which has then run these hooks already.
        if (c->m_SceneStarted || !c->gameObject().ActiveInHierarchy()) continue;
        c->m_SceneStarted = true;
        c->OnSceneStart();
        c->OnActivate();
    }
    // A separate pass, so that the first OnStart runs only after the OnSceneStart calls of the
    // pass above.
    for (Component* c : all) {
        if (c->m_Started || !c->m_SceneStarted || !c->gameObject().ActiveInHierarchy()) continue;
        c->m_Started = true;
        c->OnStart();
    }
    // What the starts made runs its own start now too, so play begins complete.
    while (!m_PendingStart.empty()) {
        // The list is moved out because OnStart may queue more components; the outer loop repeats
        // until a round adds none.
        auto pending = std::move(m_PendingStart);
        m_PendingStart.clear();
        for (Component* c : pending) {
            if (c->m_Started || !c->gameObject().ActiveInHierarchy()) continue;
            c->m_Started = true;
            c->OnStart();
        }
    }
    DestroyPending();
}

void Scene::NoteAwake(const GameObject& obj) {
    // Not yet (or no longer) in the list: CreateObject and DestroyNow set its byte.
    if (obj.m_Index >= m_Awake.size() || m_Objects[obj.m_Index].get() != &obj) return;
    // Both conditions sit in one byte, so a walk needs a single read to skip an object that is
    // inactive or about to be destroyed.
    m_Awake[obj.m_Index] = obj.m_ActiveInHierarchy && !obj.m_Destroyed;
}

template <class Fn>
void Scene::ForEachActiveComponent(Fn&& fn) {
    // Objects made during the walk are left for the next one, and none goes during it (its
    // destruction waits, as inside a frame), so each keeps its place.
    const bool inFrame = m_InFrame;
    m_InFrame = true;
    const std::size_t count = m_Objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_Awake[i]) continue;
        GameObject* o = m_Objects[i].get();
        for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            if (!c->enabled || !c->m_SceneStarted || !c->m_Started) continue;
            fn(*c);
            if (!o->ActiveInHierarchy()) break;
        }
    }
    m_InFrame = inFrame;
    if (!inFrame) DestroyPending();
}

void Scene::FrameWalk(bool late) {
    // As ForEachActiveComponent, passing by what has nothing to do in this phase: of a few
    // thousand objects (pooled pieces, labels, pictures) a few dozen have frame work. Eight
    // objects' bytes are read at a time, and only the places of awake objects not known to be
    // quiet are visited.
    const std::uint8_t bit = late ? 2 : 1;
    const bool inFrame = m_InFrame;
    m_InFrame = true;
    const std::size_t count = m_Objects.size();
    auto visit = [&](std::size_t i) {
        GameObject* o = m_Objects[i].get();
        bool quiet = true;
        for (std::size_t k = 0; k < o->m_Components.size(); ++k) {
            Component* c = o->m_Components[k].get();
            if (late ? c->m_NoLateFrame : c->m_NoFrame) continue;
            if (!c->enabled || !c->m_SceneStarted || !c->m_Started) {
                quiet = false;
                continue;
            }
            if (late) {
                c->OnLateFrame();
            } else {
                c->OnFrame();
            }
            if (!(late ? c->m_NoLateFrame : c->m_NoFrame)) quiet = false;
            if (!o->ActiveInHierarchy()) {
                quiet = false;
                break;
            }
        }
        // The list may have changed under a callback (an object made or gone): only the object
        // still at this place is marked.
        if (quiet && i < m_Objects.size() && m_Objects[i].get() == o) m_Quiet[i] |= bit;
    };
    constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // Awake bytes are 0 or 1; the phase's quiet bit of each object brought down to bit 0.
        // Callbacks may write both lists (an object woken, made or marked), so they are read
        // afresh for every eight.
        std::uint64_t awake = 0, quiet = 0;
        std::memcpy(&awake, m_Awake.data() + i, 8);
        std::memcpy(&quiet, m_Quiet.data() + i, 8);
        std::uint64_t due = awake & ~((quiet >> (bit - 1)) & kLowBits);
        if (!due) continue;
        for (std::size_t k = 0; k < 8; ++k) {
            // Read again: an earlier visit of these eight may have put an object to sleep.
            if (m_Awake[i + k] && !(m_Quiet[i + k] & bit)) visit(i + k);
        }
    }
    for (; i < count; ++i)
        if (m_Awake[i] && !(m_Quiet[i] & bit)) visit(i);
    m_InFrame = inFrame;
    if (!inFrame) DestroyPending();
}

void Scene::RunFrame(double dt) {
    Scene* saved = g_Current;
    g_Current = this;
    m_InFrame = true;
    m_Clock.Advance(dt);
    m_Phase = 0;
    m_Runtime.dispatcher.Drain();
    auto events = m_Input.BeginFrame();
    for (const auto& e : events) {
        using K = plat::InputEvent::Kind;
        if (e.kind == K::Focus) SendFocus(e.flag);
        if (e.kind == K::Pause) SendPause(e.flag);
        if (e.kind == K::Resize || e.kind == K::Expose) MarkDirty();
    }
    HandleUIPointer();
    {
        auto pending = std::move(m_PendingStart);
        m_PendingStart.clear();
        for (Component* c : pending) {
            if (c->m_Started || c->gameObject().IsDestroyed() || !c->gameObject().ActiveInHierarchy()) continue;
            c->m_Started = true;
            c->OnStart();
        }
    }
    m_Phase = 1;
    FrameWalk(false);
    RunSequences(false);
    m_Tweens.Update(m_Clock.DeltaTime(), m_Clock.UnscaledDeltaTime());
    {
        // An animator may make or end others as it advances: those made wait for the next frame,
        // those gone are passed by.
        m_AnimatorWalk.assign(m_Animators.begin(), m_Animators.end());
        m_AnimatorsGone.clear();
        m_AdvancingAnimators = true;
        for (Animator* a : m_AnimatorWalk) {
            if (!m_AnimatorsGone.empty() && std::find(m_AnimatorsGone.begin(), m_AnimatorsGone.end(), a) != m_AnimatorsGone.end()) continue;
            a->Advance(m_Clock.DeltaTime());
        }
        m_AdvancingAnimators = false;
        m_AnimatorsGone.clear();
    }
    m_Phase = 2;
    FrameWalk(true);
    m_Phase = 3;
    RunSequences(true);
    DestroyPending();
    m_Runtime.prefs.EndOfFrame();
    m_InFrame = false;
    g_Current = saved ? saved : this;
}

void Scene::SendFocus(bool focused) {
    ForEachActiveComponent([focused](Component& c) { c.OnFocus(focused); });
}

void Scene::SendPause(bool paused) {
    ForEachActiveComponent([paused](Component& c) { c.OnPause(paused); });
}

void Scene::PushEvent(const std::string& kind, nlohmann::json fields) {
    m_Runtime.events.Push(m_Clock.FrameCount(), kind, std::move(fields));
}

int Scene::ScreenWidth() const { return m_Runtime.services.renderer().OutputWidth(); }
int Scene::ScreenHeight() const { return m_Runtime.services.renderer().OutputHeight(); }

// ---- sequences ----

bool Scene::StartSequence(Component* owner, const std::string& name, Sequence seq) {
    // A refused sequence has run none of its body, as it starts suspended; its frame is freed with
    // the parameter.
    if (!seq.Valid() || !owner->gameObject().ActiveInHierarchy() || owner->gameObject().IsDestroyed()) return false;
    // An owner has at most one live sequence per name, so starting it again cuts the old one off
    // where it waits.
    StopSequence(owner, name);
    // The list keeps its entries in place, so `e` stays valid when the body starts further
    // sequences.
    m_Sequences.push_back(SeqEntry{owner, name, std::move(seq)});
    SeqEntry& e = m_Sequences.back();
    Scene* saved = g_Current;
    g_Current = this;
    e.running = true;
    // Runs the body up to its first wait before returning to the caller. True is returned even if
    // it ended right here.
    e.seq.handle().resume();
    e.running = false;
    g_Current = saved;
    if (e.killed || e.seq.Done()) Kill(e);
    return true;
}

void Scene::Kill(SeqEntry& e) {
    e.killed = true;
    // A coroutine that is executing must not be destroyed. When it stops itself, only the mark is
    // set, and whoever resumed it calls Kill again once control is back. The entry stays in the
    // list until Purge, so a walk over the list is not disturbed.
    if (!e.running) e.seq.Reset();
}

void Scene::StopSequence(Component* owner, const std::string& name) {
    for (auto& e : m_Sequences)
        if (!e.killed && e.owner == owner && e.name == name) Kill(e);
}

void Scene::StopAllSequences(Component* owner) {
    for (auto& e : m_Sequences)
        if (!e.killed && e.owner == owner) Kill(e);
}

bool Scene::IsSequenceRunning(const Component* owner, const std::string& name) const {
    for (const auto& e : m_Sequences)
        if (!e.killed && e.owner == owner && e.name == name) return true;
    return false;
}

std::size_t Scene::SequenceCount() const {
    // Killed entries stay until the next Purge and are left out.
    return static_cast<std::size_t>(std::count_if(m_Sequences.begin(), m_Sequences.end(), [](const SeqEntry& e) { return !e.killed; }));
}

// Called twice a frame: the first pass serves all waits but EndOfFrame, the second only that one.
// Sequences started during a pass are appended and reached by the same walk, and the frame and
// stamp tests hold their waits back.
void Scene::RunSequences(bool endOfFrame) {
    const long frame = m_Clock.FrameCount();
    const long stamp = PhaseStamp();
    for (auto it = m_Sequences.begin(); it != m_Sequences.end(); ++it) {
        SeqEntry& e = *it;
        if (e.killed || !e.seq.Valid()) continue;
        // The entry holds the outermost coroutine, while the real wait is on the innermost child.
        // If A awaits B and B awaits C, C's wait decides.
        Sequence::promise_type* leaf = &e.seq.handle().promise();
        while (leaf->wait == WaitKind::Child && leaf->child) leaf = leaf->child;
        bool ready = false;
        switch (leaf->wait) {
            case WaitKind::None: ready = !endOfFrame; break;
            case WaitKind::Seconds:
                // The frame test makes a wait of 0 last until the next frame. The slack covers
                // rounding: 0.1f is about 0.1000000015 as a double, so six frames of 1/60 s would
                // otherwise fall just short and cost a seventh.
                ready = !endOfFrame && frame > leaf->suspendedFrame && m_Clock.Time() >= leaf->resumeAt - kWaitSlack;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && frame > leaf->suspendedFrame && m_Clock.UnscaledTime() >= leaf->resumeAt - kWaitSlack;
                break;
            case WaitKind::NextFrame: ready = !endOfFrame && frame > leaf->suspendedFrame; break;
            // A wait begun in phase 1 of frame 10 has stamp 41 and ends in that frame's pass at
            // 43. One begun during that pass has stamp 43, which is not below 43, so it ends at
            // 47, a frame later. A loop on EndOfFrame thus runs once per frame.
            case WaitKind::EndOfFrame: ready = endOfFrame && leaf->suspendedStamp < stamp; break;
            case WaitKind::Until:
                // The predicate is not called on the frame where the wait began; an empty one
                // counts as true.
                ready = !endOfFrame && frame > leaf->suspendedFrame && (!leaf->until || leaf->until());
                break;
            case WaitKind::Child: ready = false; break;
        }
        // The predicate may have stopped this very sequence, so killed is tested again before
        // `leaf` is used.
        if (!ready || e.killed) continue;
        leaf->wait = WaitKind::None;
        e.running = true;
        // The innermost coroutine is resumed, not the entry's own, which would run on past a
        // co_await whose child hasn't ended.
        Sequence::Handle::from_promise(*leaf).resume();
        // A child that has ended resumes the sequence that awaited it, and so on up the chain
        // (the parent's co_await frees the child, so its parent is read first).
        while (leaf->finished && leaf->parent && !e.killed) {
            // The parent is stored as an untyped handle, so its promise is recovered through the
            // address. With A awaiting B awaiting C, the end of C resumes B; A follows only if B
            // ends too, and if B waits again the loop stops.
            Sequence::promise_type* parent = &Sequence::Handle::from_address(leaf->parent.address()).promise();
            parent->wait = WaitKind::None;
            parent->child = nullptr;
            Sequence::Handle::from_promise(*parent).resume();
            leaf = parent;
        }
        e.running = false;
        if (e.killed || e.seq.Done()) Kill(e);
    }
    // Entries are removed only after the walk, which keeps its iterator valid.
    Purge();
}

void Scene::Purge() {
    m_Sequences.remove_if([](const SeqEntry& e) { return e.killed && !e.running; });
}

// ---- destruction ----

void Scene::ScheduleDestroy(GameObject* obj) {
    // An object already marked is not queued again, whether it was destroyed itself or under a
    // parent.
    if (!obj || obj->m_Destroyed) return;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked at once and so drops out of Find and the frame walks, though
        // its memory stays until DestroyPending.
        o->m_Destroyed = true;
        NoteAwake(*o);
        for (Transform* c : o->transform().Children()) stack.push_back(&c->gameObject());
    }
    // Only the root is queued. If a child was queued before its parent, it is deleted and detached
    // first, so the parent's subtree no longer contains it.
    m_PendingDestroy.push_back(obj);
    if (!m_InFrame) DestroyPending();
}

void Scene::DestroyPending() {
    // Goes by index since hooks run by DestroyNow may append to the list; within a frame, what
    // they add is handled in the same loop.
    for (std::size_t i = 0; i < m_PendingDestroy.size(); ++i) DestroyNow(m_PendingDestroy[i]);
    m_PendingDestroy.clear();
}

void Scene::DestroyNow(GameObject* root) {
    // Collect the subtree, children after parents.
    std::vector<GameObject*> all{root};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform().Children()) all.push_back(&c->gameObject());
    bool wasActive = root->ActiveInHierarchy();
    for (GameObject* o : all) {
        bool active = wasActive && o->ActiveInHierarchy();
        for (auto& c : o->m_Components) {
            if (c->m_SceneStarted && active) c->OnDeactivate();
            if (c->m_SceneStarted && !c->m_DestroyCalled) {
                c->m_DestroyCalled = true;
                c->OnDestroy();
            }
            StopAllSequences(c.get());
            if (m_PressedButton && static_cast<Component*>(m_PressedButton) == c.get()) m_PressedButton = nullptr;
            m_PendingStart.erase(std::remove(m_PendingStart.begin(), m_PendingStart.end(), c.get()), m_PendingStart.end());
        }
        m_Tweens.Cancel(*o);
        m_Pool.Forget(o);
    }
    root->transform().SetParent(nullptr, false);
    // Delete deepest first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        auto pos = std::find_if(m_Objects.begin(), m_Objects.end(), [o](const auto& p) { return p.get() == o; });
        if (pos != m_Objects.end()) m_Objects.erase(pos);
    }
    // The objects after them moved up.
    m_Awake.resize(m_Objects.size());
    std::vector<std::uint8_t> quiet(m_Objects.size(), 0);
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        GameObject& o = *m_Objects[i];
        if (o.m_Index < m_Quiet.size()) quiet[i] = m_Quiet[o.m_Index];
        o.m_Index = i;
        m_Awake[i] = o.m_ActiveInHierarchy && !o.m_Destroyed;
    }
    m_Quiet.swap(quiet);
    for (std::size_t k = 0; k < m_Sprites.size(); ++k) m_SpriteObjects[k] = m_Sprites[k]->gameObject().m_Index;
    MarkDirty();
}

// ---- registries ----

void Scene::RegisterCamera(Camera* c) { m_Cameras.push_back(c); }
void Scene::UnregisterCamera(Camera* c) { Erase(m_Cameras, c); }
void Scene::RegisterSprite(SpriteRenderer* s) {
    m_Sprites.push_back(s);
    m_SpriteObjects.push_back(s->gameObject().m_Index);
}
void Scene::UnregisterSprite(SpriteRenderer* s) {
    // Sought from the end: a scene goes last-made first (a few thousand sprites, each one
    // otherwise sought from the start), and what comes and goes in play was made late.
    const auto found = std::find(m_Sprites.rbegin(), m_Sprites.rend(), s);
    if (found == m_Sprites.rend()) return;
    const auto at = static_cast<std::ptrdiff_t>(m_Sprites.rend() - found) - 1;
    m_SpriteObjects.erase(m_SpriteObjects.begin() + at);
    m_Sprites.erase(m_Sprites.begin() + at);
}
void Scene::RegisterCanvas(Canvas* c) { m_Canvases.push_back(c); }
void Scene::UnregisterCanvas(Canvas* c) { Erase(m_Canvases, c); }
void Scene::RegisterAnimator(Animator* a) { m_Animators.push_back(a); }
void Scene::UnregisterAnimator(Animator* a) {
    Erase(m_Animators, a);
    if (m_AdvancingAnimators) m_AnimatorsGone.push_back(a);
}
void Scene::RegisterButton(Button* b) { m_Buttons.push_back(b); }
void Scene::UnregisterButton(Button* b) {
    Erase(m_Buttons, b);
    if (m_PressedButton == b) m_PressedButton = nullptr;
}

// ---- UI hit testing ----

namespace {
// Pre-order list of a canvas's active objects: the drawing order.
void CollectUI(GameObject& obj, std::vector<GameObject*>& out) {
    // An inactive object hides its whole subtree, so the children need no check against their
    // ancestors.
    if (!obj.ActiveSelf()) return;
    out.push_back(&obj);
    for (Transform* c : obj.transform().Children()) CollectUI(c->gameObject(), out);
}

// One CanvasGroup with blocksRaycasts off, on the object or any ancestor, lets presses through.
// Whether a button is interactable is not asked, so a disabled-looking one still covers what lies
// beneath it.
bool CatchesPresses(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return false;
    for (const auto& c : obj.Components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled && g->raycastTarget) return true;
        if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled) return true;
    }
    return false;
}

std::vector<Canvas*> SortedCanvases(const std::vector<Canvas*>& canvases) {
    std::vector<Canvas*> sorted = canvases;
    // Stable, so canvases of equal order keep their registration order. With orders 0, 5, 5 the
    // later 5 is drawn last, and the reversed walk in TopUIAt tests it first.
    std::stable_sort(sorted.begin(), sorted.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return sorted;
}

// The topmost press-catching object under a screen point, or null.
GameObject* TopUIAt(const std::vector<Canvas*>& canvases, Vec2 screen) {
    auto sorted = SortedCanvases(canvases);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->IsActiveAndEnabled()) continue;
        std::vector<GameObject*> order;
        CollectUI(canvas->gameObject(), order);
        Vec2 p = canvas->ScreenToCanvas(screen);
        // Backwards through the drawing order, so the first box that contains the point is the one
        // on top.
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            if (!CatchesPresses(**o)) continue;
            if (ResolveUIBox(**o).Contains(p)) return *o;
        }
    }
    return nullptr;
}
}  // namespace

namespace {
// The enabled button an object belongs to (itself or an ancestor), or null.
Button* OwningButton(GameObject* obj) {
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->Parent()) {
        if (auto* b = t->gameObject().GetComponent<Button>(); b && b->enabled) return b;
    }
    return nullptr;
}
}  // namespace

Button* Scene::ButtonAt(Vec2 screen) const {
    GameObject* hit = TopUIAt(m_Canvases, screen);
    if (Button* b = OwningButton(hit)) return b->interactable ? b : nullptr;
    if (m_MinTouchSize <= 0) return nullptr;
    const Canvas* hitCanvas = hit ? FindCanvas(*hit) : nullptr;
    Button* best = nullptr;
    float bestDistance = 0;
    for (Button* b : m_Buttons) {
        if (!b->IsActiveAndEnabled() || !b->interactable) continue;
        const Canvas* canvas = nullptr;
        const UIBox box = ResolveUIBox(b->gameObject(), &canvas);
        if (!canvas || (hit && canvas != hitCanvas)) continue;
        // The box and the press on the screen (canvases may flip or scale their axes).
        const Vec2 a = canvas->CanvasToScreen(box.center - box.size * 0.5f);
        const Vec2 z = canvas->CanvasToScreen(box.center + box.size * 0.5f);
        const Vec2 c = canvas->CanvasToScreen(box.center);
        const float w = std::fabs(z.x - a.x), h = std::fabs(z.y - a.y);
        const float dx = std::fabs(screen.x - c.x), dy = std::fabs(screen.y - c.y);
        if (dx > std::max(w, m_MinTouchSize) / 2 || dy > std::max(h, m_MinTouchSize) / 2) continue;
        const float distance = std::hypot(std::max(0.0f, dx - w / 2), std::max(0.0f, dy - h / 2));
        if (best && distance >= bestDistance) continue;
        if (OwningButton(TopUIAt(m_Canvases, c)) != b) continue;  // covered where it shows
        best = b;
        bestDistance = distance;
    }
    return best;
}

bool Scene::UIAt(Vec2 screen) const { return TopUIAt(m_Canvases, screen) != nullptr; }

void Scene::HandleUIPointer() {
    Vec2 pos = m_Input.PointerPosition();
    // Down is handled before up, so a press and release that arrive in the same frame still make a
    // click.
    if (m_Input.PointerDown()) {
        if (m_PressedButton) m_PressedButton->SetPressed(false);
        m_PressedButton = ButtonAt(pos);
        if (m_PressedButton) m_PressedButton->SetPressed(true);
    }
    if (m_Input.PointerUp() && m_PressedButton) {
        Button* pressed = m_PressedButton;
        // Cleared before Click, whose handler may deactivate or destroy the button or change the
        // scene's state.
        m_PressedButton = nullptr;
        pressed->SetPressed(false);
        // Counts as a click only if the release is over the button that took the press; sliding
        // off it cancels.
        if (ButtonAt(pos) == pressed && pressed->interactable) pressed->Click();
    }
}

// ---- drawing ----

bool Scene::Draw(bool force) {
    if (!m_Dirty && !force) return false;
    plat::Renderer& r = m_Runtime.services.renderer();
    Renderer2D r2(r, m_Runtime.services.text());
    Camera* cam = MainCamera();
    // Without a camera the background is black and DrawWorld draws nothing, but the canvases still
    // appear.
    r.BeginFrame(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    DrawWorld(r2);
    DrawCanvases(r2);
    r.Present();
    m_Dirty = false;
    return true;
}

plat::Bitmap Scene::Capture() {
    plat::Renderer& r = m_Runtime.services.renderer();
    Renderer2D r2(r, m_Runtime.services.text());
    Camera* cam = MainCamera();
    r.BeginFrame(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    DrawWorld(r2);
    DrawCanvases(r2);
    // Read before Present, while the finished picture is still the renderer's current frame. The
    // picture is then presented as well and the dirty flag cleared, so an unforced Draw right
    // after does nothing.
    plat::Bitmap shot = r.ReadPixels();
    r.Present();
    m_Dirty = false;
    return shot;
}

void Scene::DrawWorld(Renderer2D& r2) {
    Camera* cam = MainCamera();
    if (!cam) return;
    std::vector<VisibleSprite>& visible = m_Visible;
    visible.clear();
    // Its object's awake byte first, found from the list beside the sprites: most of them are
    // pooled and asleep, and are not read at all. The order's keys are read once, not in
    // every comparison of the sort.
    for (std::size_t k = 0; k < m_Sprites.size(); ++k) {
        const std::size_t o = m_SpriteObjects[k];
        if (o >= m_Awake.size() || !m_Awake[o]) continue;
        SpriteRenderer* s = m_Sprites[k];
        if (s->enabled) visible.push_back(VisibleSprite{s->sortingLayer, s->sortingOrder, s->CreationIndex(), s});
    }
    // The creation index settles ties, so the order is the same every frame without a stable sort.
    std::sort(visible.begin(), visible.end(), [](const VisibleSprite& a, const VisibleSprite& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.creation < b.creation;
    });
    const Camera::ScreenMap toScreen = cam->ToScreen();
    const float ppu = toScreen.ppu;
    for (const VisibleSprite& v : visible) {
        SpriteRenderer* s = v.sprite;
        Vec2 size = s->DrawnSize();
        if (size.x == 0 || size.y == 0 || s->color().a <= 0) continue;
        Vec2 c = toScreen(s->transform().Position());
        // The sign of the size is dropped for the box: a width of -2 at 50 pixels per unit gives
        // 100 pixels, starting 50 left of the centre.
        float w = std::abs(size.x) * ppu, h = std::abs(size.y) * ppu;
        r2.Sprite(s->sprite(), {c.x - w / 2, c.y - h / 2, w, h}, -s->transform().Rotation(), s->color());
    }
}

namespace {
// Each box from its parent's, as the tree is walked down from the canvas.
void DrawUITree(GameObject& obj, Renderer2D& r2, float alpha, const UIBox& parentBox) {
    if (!obj.ActiveSelf()) return;
    if (auto* g = obj.GetComponent<CanvasGroup>()) alpha *= g->alpha();
    if (alpha <= 0) return;
    const UIBox box = ChildUIBox(parentBox, obj);
    for (const auto& c : obj.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled) continue;
        g->Draw(r2, box, alpha);
    }
    for (Transform* child : obj.transform().Children()) DrawUITree(child->gameObject(), r2, alpha, box);
}
}  // namespace

void Scene::DrawCanvases(Renderer2D& r2) {
    for (Canvas* c : SortedCanvases(m_Canvases)) {
        if (!c->IsActiveAndEnabled()) continue;
        r2.canvas = c;
        DrawUITree(c->gameObject(), r2, 1.f, UIBox{});
    }
    r2.canvas = nullptr;
}

}  // namespace eng
