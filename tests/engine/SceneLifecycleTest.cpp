// Component lifecycle order, activation, deferred destruction and drawing only what changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/EngineFixture.h"
#include "engine/SpriteRenderer.h"
#include "platform/NullServices.h"

using qmtest::EngineFixture;

namespace {

// Writes each callback as "tag:event" into a list shared by all recorders, so one comparison
// checks the order across objects as well as within one.
struct Recorder : eng::Component {
    explicit Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    std::vector<std::string>& log;
    std::string tag;
    void Note(const char* what) { log.push_back(tag + ":" + what); }
    void OnSceneStart() override { Note("scenestart"); }
    void OnStart() override { Note("start"); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnFocus(bool f) override { Note(f ? "focus" : "blur"); }
};

}  // namespace

// Follows objects through their whole life and clears the log between steps, so each expectation
// lists only what the last step caused.
TEST(SceneLifecycle, OrderFromSceneStartToDestroy) {
    EngineFixture f;
    std::vector<std::string> log;
    auto* a = f.scene->CreateObject("a");
    a->AddComponent<Recorder>(log, "a");
    auto* hidden = f.scene->CreateObject("hidden");
    // Switched off before Start, so its component hears nothing at all there, not even the scene
    // start.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(log, "h");
    f.scene->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a:scenestart", "a:activate", "a:start"}));

    log.clear();
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "a:late"}));

    // An object made during play: scene start and activation at once, start before its first frame.
    log.clear();
    auto* late = f.scene->CreateObject("late");
    late->AddComponent<Recorder>(log, "l");
    EXPECT_EQ(log, (std::vector<std::string>{"l:scenestart", "l:activate"}));
    log.clear();
    f.Frames(1);
    // The pending start runs ahead of every frame callback. Then all objects get their frame in
    // creation order, and only after that do the late frames begin.
    EXPECT_EQ(log, (std::vector<std::string>{"l:start", "a:frame", "l:frame", "a:late", "l:late"}));

    // An inactive object starts when it is first activated.
    log.clear();
    hidden->SetActive(true);
    // Activation by itself does not call start, which waits for the next frame. The object is
    // switched off again before one runs, so no start appears here.
    EXPECT_EQ(log, (std::vector<std::string>{"h:scenestart", "h:activate"}));
    log.clear();
    hidden->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"h:deactivate"}));

    // Destroy takes effect at the end of the frame; from the call on, the object gets no more
    // frame callbacks (its frame ran before the killer's, its late frame does not).
    log.clear();
    // Destroys its victim from inside a frame, then forgets the pointer so that later frames do
    // not use a deleted object.
    struct Killer : eng::Component {
        eng::GameObject* victim = nullptr;
        void OnFrame() override {
            if (victim) victim->Destroy();
            victim = nullptr;
        }
    };
    // Created last, so its frame comes after the victim's. That is why l:frame is still in the log
    // while l:late is not.
    auto* killerObj = f.scene->CreateObject("killer");
    killerObj->AddComponent<Killer>()->victim = late;
    f.Frames(1);
    // An active object is deactivated before it is destroyed, and both happen after the last late
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "l:frame", "a:late", "l:deactivate", "l:destroy"}));
    EXPECT_EQ(f.scene->Find("late"), nullptr);
}

// The objects after a destroyed one move up in the scene's list: each keeps its own activity
// and its frames, whether later objects go or come back.
TEST(SceneLifecycle, ObjectsAfterADestroyedOneKeepTheirOwnFrames) {
    EngineFixture f;
    std::vector<std::string> log;
    f.scene->CreateObject("x")->AddComponent<Recorder>(log, "x");
    auto* victim = f.scene->CreateObject("v");
    victim->AddComponent<Recorder>(log, "v");
    auto* y = f.scene->CreateObject("y");
    y->AddComponent<Recorder>(log, "y");
    auto* z = f.scene->CreateObject("z");
    z->SetActive(false);
    z->AddComponent<Recorder>(log, "z");
    f.scene->Start();
    // Destroying outside a frame has no frame end to wait for. The log is cleared afterwards to
    // drop the victim's own callbacks.
    victim->Destroy();  // between frames: at once
    log.clear();
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x:frame", "y:frame", "x:late", "y:late"}));
    // z was inactive at Start, so it still owes its start and gives it before any frame. y goes
    // quiet in the same frame, which shows that each activity flag moved along with its own
    // object.
    z->SetActive(true);
    y->SetActive(false);
    log.clear();
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"z:start", "x:frame", "z:frame", "x:late", "z:late"}));
}

// Most objects have nothing to do each frame and are passed by; each one still gets the frames
// of whatever it gains later: a component added, a component enabled, objects before it gone.
TEST(SceneLifecycle, ObjectsWithNothingToDoStillGetTheFramesOfWhatTheyGain) {
    struct Still : eng::Component {};
    struct LateOnly : eng::Component {
        explicit LateOnly(std::vector<std::string>& log) : log(log) {}
        std::vector<std::string>& log;
        void OnLateFrame() override { log.push_back("k:late"); }
    };
    EngineFixture f;
    std::vector<std::string> log;
    auto* victim = f.scene->CreateObject("v");
    victim->AddComponent<Still>();
    auto* gains = f.scene->CreateObject("g");
    gains->AddComponent<Still>();
    auto* woken = f.scene->CreateObject("w");
    woken->AddComponent<Still>();
    auto* sleeper = woken->AddComponent<Recorder>(log, "w");
    sleeper->enabled = false;
    f.scene->CreateObject("k")->AddComponent<LateOnly>(log);
    f.scene->Start();
    log.clear();
    f.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"k:late", "k:late", "k:late"}));

    victim->Destroy();  // the objects after it move up
    gains->AddComponent<Recorder>(log, "g");
    sleeper->enabled = true;
    log.clear();
    f.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"g:start", "g:frame", "w:frame", "g:late", "w:late", "k:late", "g:frame",
                                             "w:frame", "g:late", "w:late", "k:late"}));
}

// An object is active only if it and its parent are. Children hear about a parent's change only
// when that alters their own state, so off stays silent both times.
TEST(SceneLifecycle, ParentActivationReachesChildren) {
    EngineFixture f;
    std::vector<std::string> log;
    auto* parent = f.scene->CreateObject("p");
    auto* child = f.scene->CreateObject("c", &parent->transform());
    child->AddComponent<Recorder>(log, "c");
    auto* off = f.scene->CreateObject("off", &parent->transform());
    off->SetActive(false);
    off->AddComponent<Recorder>(log, "o");
    f.scene->Start();
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c:deactivate"}));  // the already-inactive child hears nothing
    log.clear();
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:activate"}));
    // Destroying a parent destroys its children.
    parent->Destroy();
    // Runs a frame so that the removal is complete before the lookups, which must miss the
    // inactive child as well.
    f.Frames(1);
    EXPECT_EQ(f.scene->Find("c"), nullptr);
    EXPECT_EQ(f.scene->Find("off"), nullptr);
}

TEST(SceneLifecycle, FocusReachesActiveComponents) {
    EngineFixture f;
    std::vector<std::string> log;
    f.scene->CreateObject("a")->AddComponent<Recorder>(log, "a");
    f.scene->Start();
    log.clear();
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::Focus;
    e.flag = false;
    // Focus changes travel through the same input queue as touches and keys, and are handed out
    // when the next frame runs.
    f.scene->input().Queue(e);
    f.Frames(1);
    // The blur comes first in the log, ahead of that frame's own callbacks.
    EXPECT_EQ(log.front(), "a:blur");
}

// Draw returns whether it drew anything. A successful draw uses up the pending change, so the next
// call returns false until something visible changes again.
TEST(SceneDrawing, DrawsOnlyWhenSomethingVisibleChanged) {
    EngineFixture f;
    auto* cam = f.scene->CreateObject("cam");
    cam->AddComponent<eng::Camera>();
    auto* obj = f.scene->CreateObject("block");
    auto* sr = obj->AddComponent<eng::SpriteRenderer>();
    sr->SetSize({1, 1});
    f.scene->Start();
    f.Frames(1);
    EXPECT_TRUE(f.scene->Draw());
    f.Frames(1);
    EXPECT_FALSE(f.scene->Draw()) << "a still screen draws nothing";
    obj->transform().SetLocalPosition({0.5f, 0});
    f.Frames(1);
    EXPECT_TRUE(f.scene->Draw());
    // No frame runs between this and the draw: the setter itself marks the change.
    sr->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(f.scene->Draw());
    sr->SetColor({1, 0, 0, 1});  // the same colour again is no change
    EXPECT_FALSE(f.scene->Draw());
    // Hiding a sprite is a visible change too, because the picture without it must replace the old
    // one.
    obj->SetActive(false);
    EXPECT_TRUE(f.scene->Draw());
    EXPECT_TRUE(f.scene->Draw(true)) << "a forced draw always draws";
}

// Sprites are drawn while their object is awake, also after an object before theirs is gone.
TEST(SceneDrawing, SpritesOfObjectsAfterADestroyedOneStillDraw) {
    EngineFixture f;
    // The reference cast throws if the services hold another renderer, so the test fails here
    // instead of counting the wrong thing.
    auto& renderer = dynamic_cast<plat::NullRenderer&>(f.services.renderer());
    f.scene->CreateObject("cam")->AddComponent<eng::Camera>();
    auto* victim = f.scene->CreateObject("v");
    victim->AddComponent<eng::SpriteRenderer>()->SetSize({1, 1});
    std::vector<eng::GameObject*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(f.scene->CreateObject("block"));
        blocks.back()->AddComponent<eng::SpriteRenderer>()->SetSize({1, 1});
    }
    f.scene->Start();
    // DrawCalls is a running total, so the difference gives the calls of one draw. The draw is
    // forced because an unchanged scene would otherwise give 0.
    auto drawn = [&] {
        const long before = renderer.DrawCalls();
        f.scene->Draw(true);
        return renderer.DrawCalls() - before;
    };
    // Four sprites give four calls: the victim and three blocks. The camera adds none. Each step
    // below removes one in a different way: destroyed, inactive object, disabled component.
    EXPECT_EQ(drawn(), 4);
    victim->Destroy();
    EXPECT_EQ(drawn(), 3);
    blocks[1]->SetActive(false);
    EXPECT_EQ(drawn(), 2);
    blocks[2]->GetComponent<eng::SpriteRenderer>()->enabled = false;
    EXPECT_EQ(drawn(), 1);
}

// A child's local position is scaled, then rotated, then moved by its parent. Setting a world
// position has to undo these steps in reverse.
TEST(Transform, WorldPositionScaleAndRotationCompose) {
    EngineFixture f;
    auto* parent = f.scene->CreateObject("p");
    parent->transform().SetLocalPosition({1, 2});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalRotation(90);
    auto* child = f.scene->CreateObject("c", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    eng::Vec3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-5);  // (1,0) scaled to (2,0), turned a quarter to (0,2), moved by (1,2)
    EXPECT_NEAR(p.y, 4, 1e-5);
    // Takes the parent's offset from (3,3) to get (2,1), turns it back a quarter to (1,-2) and
    // halves it, so the local position becomes (0.5,-1).
    child->transform().SetPosition({3, 3});
    EXPECT_NEAR(child->transform().Position().x, 3, 1e-5);
    EXPECT_NEAR(child->transform().Position().y, 3, 1e-5);
    // The child's own scale is 1 and its rotation 0, so both world values are the parent's.
    EXPECT_FLOAT_EQ(child->transform().LossyScale().x, 2);
    EXPECT_FLOAT_EQ(child->transform().Rotation(), 90);
    // Reparenting keeps the world position; a cycle is refused.
    child->transform().SetParent(nullptr);
    // Without a parent, local and world position are the same, so the local x must now be 3.
    EXPECT_NEAR(child->transform().LocalPosition().x, 3, 1e-5);
    // Hanging the old parent under its former child is allowed. The reverse call would then close
    // a loop, so it is ignored and the child stays at the root.
    parent->transform().SetParent(&child->transform());
    child->transform().SetParent(&parent->transform());
    EXPECT_EQ(child->transform().Parent(), nullptr) << "a cycle must be refused";
}

// With the right and top edges left out, a point on the border between two touching rectangles
// belongs to just one of them.
TEST(Rect, ClosedLeftBottomOpenRightTop) {
    eng::Rect r{0, 0, 1, 1};
    EXPECT_TRUE(r.Contains(eng::Vec2{0, 0}));
    EXPECT_TRUE(r.Contains(eng::Vec2{0.999f, 0.999f}));
    EXPECT_FALSE(r.Contains(eng::Vec2{1, 0.5f}));
    EXPECT_FALSE(r.Contains(eng::Vec2{0.5f, 1}));
    EXPECT_FALSE(r.Contains(eng::Vec2{-0.001f, 0.5f}));
}
