// The one live instance of a scene's controller: who registers, who is made when none has, and
// that nothing outlives its scene.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/SceneSingleton.h"

using qmtest::EngineFixture;

namespace {

// Made on demand, like the board or the popups' controller.
struct Made : eng::Component, eng::SceneSingleton<Made, eng::WhenMissing::MakeInScene> {
    static constexpr const char* kObjectName = "Made";
    void OnSceneStart() override { Register(); }
    bool Bare() const { return MadeWhenMissing(); }
};

// Only ever registered, like the leaderboard or the hint.
struct Given : eng::Component, eng::SceneSingleton<Given> {
    void OnSceneStart() override { Register(); }
};

}  // namespace

TEST(SceneSingleton, TheSceneOwnInstanceRegistersWhenTheSceneStarts) {
    EngineFixture f;
    Made* made = f.scene->CreateObject("built")->AddComponent<Made>();
    Given* given = f.scene->CreateObject("given")->AddComponent<Given>();
    EXPECT_EQ(Made::Registered(), nullptr);  // wired by the builder, not started yet
    EXPECT_EQ(Given::Instance(), nullptr);

    f.scene->Start();
    EXPECT_EQ(Made::Registered(), made);
    EXPECT_EQ(Made::Instance(), made);
    EXPECT_FALSE(made->Bare());
    EXPECT_EQ(Given::Registered(), given);
    EXPECT_EQ(Given::Instance(), given);
}

TEST(SceneSingleton, WhenNoneRegisteredOneIsMadeInTheCurrentSceneOrNoneIsGiven) {
    EXPECT_EQ(Made::Instance(), nullptr);  // no scene at all
    {
        EngineFixture f;
        f.scene->Start();
        const std::size_t objects = f.scene->ObjectCount();
        EXPECT_EQ(Given::Instance(), nullptr);
        EXPECT_EQ(Made::Registered(), nullptr);
        EXPECT_EQ(f.scene->ObjectCount(), objects);  // asking never made anything

        Made* bare = Made::Instance();
        ASSERT_NE(bare, nullptr);
        EXPECT_TRUE(bare->Bare());
        EXPECT_EQ(f.scene->Find("Made"), &bare->gameObject());
        EXPECT_EQ(Made::Instance(), bare);  // made once
        EXPECT_EQ(Made::Registered(), bare);
        EXPECT_EQ(f.scene->ObjectCount(), objects + 1);
    }
    // The bare one belonged to its scene and died with it.
    EXPECT_EQ(Made::Registered(), nullptr);
    EngineFixture next;
    EXPECT_EQ(Made::Registered(), nullptr);
}

TEST(SceneSingleton, TheLastToRegisterWinsAndAnOlderOneDyingLeavesItAlone) {
    EngineFixture f;
    f.scene->Start();
    eng::GameObject* first = f.scene->CreateObject("first");
    Given* a = first->AddComponent<Given>();  // the scene runs: registers at once
    EXPECT_EQ(Given::Registered(), a);

    // A replacement (as a test puts in its own) takes over ...
    Given* b = f.scene->CreateObject("second")->AddComponent<Given>();
    EXPECT_EQ(Given::Registered(), b);
    // ... and stays when the one it replaced goes.
    first->Destroy();
    f.Frames(1);
    EXPECT_EQ(Given::Registered(), b);

    b->gameObject().Destroy();
    f.Frames(1);
    EXPECT_EQ(Given::Registered(), nullptr);
    EXPECT_EQ(Made::Registered(), nullptr);  // each kind has its own slot
}

TEST(SceneSingleton, ANewSceneInstanceTakesOverFromTheOneBefore) {
    EngineFixture outer;
    outer.scene->Start();
    Made* old = Made::Instance();
    {
        EngineFixture inner;  // now the current scene
        Made* built = inner.scene->CreateObject("built")->AddComponent<Made>();
        EXPECT_EQ(Made::Instance(), old);  // until the new scene starts
        inner.scene->Start();
        EXPECT_EQ(Made::Instance(), built);
    }
    // The slot is empty, not pointing at the dead one, and the old scene's is not brought back.
    EXPECT_EQ(Made::Registered(), nullptr);
}
