// Tweens, the object pool and the animator, in virtual time.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/EngineFixture.h"

using qmtest::EngineFixture;

// Steps a scene at 60 frames a second and checks tweens, pooled objects and animator states
// against values worked out from the frame count. The fixture gives each test one object in a
// started scene; the tweens and the pool belong to the scene, while the animator is a component
// added to the object. Nearly all checks come after f.Frames(), because that is what moves time
// on.
struct TimedTest : ::testing::Test {
    EngineFixture f;
    eng::GameObject* obj = nullptr;
    void SetUp() override {
        obj = f.scene->CreateObject("obj");
        f.scene->Start();
    }
};

TEST_F(TimedTest, MoveLocalArrivesOnTimeAndCallsBack) {
    int done = 0;
    // 0.3 s are 18 frames, stepped as 9 + 8 + 1, so the callback is checked one frame before it is
    // due and again when it is.
    f.scene->tweens().MoveLocal(*obj, {3, 0}, 0.3f).OnComplete([&] { ++done; });
    f.Frames(9);  // 0.15 s: halfway on a linear move
    EXPECT_NEAR(obj->transform().LocalPosition().x, 1.5f, 1e-3);
    f.Frames(8);
    EXPECT_EQ(done, 0);
    f.Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(obj->transform().LocalPosition().x, 3);
    f.Frames(5);
    EXPECT_EQ(done, 1) << "a completed tween calls back once";
}

TEST_F(TimedTest, SplineWithQuadraticEaseInPassesThroughItsPoints) {
    std::vector<eng::Vec3> pts{{0, 0}, {1, 1}, {2, 0}};
    f.scene->tweens().MoveSpline(*obj, pts, 1.f).SetEase(eng::Ease::InQuad);
    f.Frames(30);  // t = 0.5 → eased 0.25: a quarter along, on the first segment
    eng::Vec3 p = obj->transform().LocalPosition();
    EXPECT_NEAR(p.x, 0.5f, 0.15f);
    // A straight move from the first point to the last would keep y at 0, so this shows that the
    // path bends towards the middle point.
    EXPECT_GT(p.y, 0.3f);
    f.Frames(30);
    EXPECT_NEAR(obj->transform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(obj->transform().LocalPosition().y, 0, 1e-4);
    // Midway in time, a quadratic ease-in has covered a quarter of the way.
    EXPECT_FLOAT_EQ(eng::ApplyEase(eng::Ease::InQuad, 0.5f), 0.25f);
}

TEST_F(TimedTest, RotateAndScaleStartFromTheCurrentValue) {
    obj->transform().SetLocalScale({0.4f, 0.4f, 1});
    // 0.2 s are 12 frames. Halfway, the scale is 0.4 + 0.6 / 2 = 0.7; starting from 0 would give
    // 0.5.
    f.scene->tweens().Scale(*obj, {1, 1, 1}, 0.2f);
    // The delay takes 6 frames and the turn 12 more, so it ends on frame 18, the last one stepped
    // below.
    f.scene->tweens().RotateZ(*obj, 90, 0.2f).SetDelay(0.1f);
    f.Frames(6);
    EXPECT_NEAR(obj->transform().LocalScale().x, 0.7f, 1e-3);
    EXPECT_FLOAT_EQ(obj->transform().LocalRotation(), 0) << "still in its delay";
    f.Frames(12);
    EXPECT_FLOAT_EQ(obj->transform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(obj->transform().LocalRotation(), 90);
}

TEST_F(TimedTest, TweensDieWithTheirObject) {
    int done = 0;
    f.scene->tweens().MoveLocal(*obj, {1, 0}, 0.5f).OnComplete([&] { ++done; });
    EXPECT_TRUE(f.scene->tweens().IsTweening(*obj));
    obj->Destroy();
    // Twice the tween's length, so a callback that outlived the object would have fired.
    f.Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(f.scene->tweens().Count(), 0u);
}

TEST_F(TimedTest, CancelStopsWhereItIs) {
    f.scene->tweens().MoveLocal(*obj, {1, 0}, 1.f);
    f.Frames(30);
    f.scene->tweens().Cancel(*obj);
    // Without the cancel these frames would carry the object on to x = 1.
    f.Frames(30);
    EXPECT_NEAR(obj->transform().LocalPosition().x, 0.5f, 1e-3);
}

TEST_F(TimedTest, PoolPreloadsSpawnsReturnsAndCountsGrowth) {
    int made = 0;
    // The count tells a newly built object from a reused one.
    eng::Prefab factory = [&made](eng::Scene& s) {
        ++made;
        return s.CreateObject("spark");
    };
    auto& pool = f.scene->pool();
    pool.Preload("Spark", factory, 2);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.Size("Spark"), 2);
    eng::GameObject* a = pool.Spawn("Spark", {1, 2});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FLOAT_EQ(a->transform().Position().y, 2);
    eng::GameObject* b = pool.Spawn("Spark", {0, 0});
    EXPECT_EQ(pool.GrowthCount("Spark"), 0);
    eng::GameObject* c = pool.Spawn("Spark", {0, 0});  // dry: grows
    EXPECT_EQ(pool.GrowthCount("Spark"), 1);
    EXPECT_EQ(pool.InUse("Spark"), 3);
    pool.Return(a);
    EXPECT_FALSE(a->ActiveSelf());
    // The other two are still out, so the one just returned is the only free object, and the
    // factory is not called again.
    EXPECT_EQ(pool.Spawn("Spark", {0, 0}), a) << "a returned object is reused";
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.Spawn("Nothing", {0, 0}), nullptr);
    // A pooled object destroyed elsewhere leaves the pool instead of dangling.
    c->Destroy();
    pool.Return(b);
    f.Frames(1);
    // The size counts objects in use as well as free ones: a is out, b is back and c is gone,
    // which leaves 2.
    EXPECT_EQ(pool.Size("Spark"), 2);
}

TEST_F(TimedTest, AnimatorTriggersStatesAndEnd) {
    auto* anim = obj->AddComponent<eng::Animator>();
    // Starts outside the range the callback is expected to report, so a callback that never ran
    // would fail the check for more than 0.
    float shown = -1;
    anim->AddState("Idle", 0);
    anim->AddState("Show", 0.25f, "Idle", [&](float t) { shown = t; });
    anim->AddState("Hide", 0.2f, "End");
    anim->AddState("End", 0);
    anim->AddTrigger("Show", "Show");
    anim->AddTrigger("Hide", "Hide");
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->SetTrigger("Show");
    anim->SetTrigger("Nope");  // unknown triggers are ignored
    f.Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Show");
    EXPECT_GT(shown, 0);
    // "Show" lasts 0.25 s, or 15 frames. It then moves on to "Idle" by itself, after its callback
    // has been given the full 1.
    f.Frames(15);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(shown, 1);
    anim->SetTrigger("Hide");
    f.Frames(12);
    EXPECT_TRUE(anim->IsName("End"));
    // A disabled animator keeps its trigger for later.
    anim->enabled = false;
    // The trigger must survive three frames without being acted on, then take effect in the first
    // frame after enabling.
    anim->SetTrigger("Show");
    f.Frames(3);
    EXPECT_TRUE(anim->IsName("End"));
    anim->enabled = true;
    f.Frames(1);
    EXPECT_TRUE(anim->IsName("Show"));
}
