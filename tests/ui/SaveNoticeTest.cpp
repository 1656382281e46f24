// The notice across the top while progress cannot be saved: shown with the reason and the path
// while the disk refuses, gone once a write goes through, and the store keeps trying meanwhile.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "ui/SaveNotice.h"
#include "ui/UiTestSupport.h"

namespace qmtest {
namespace {

TEST(SaveNotice, ShowsWhileTheDiskRefusesAndGoesOnceAWriteWorks) {
    Game g(540, 960, false);
    g.SkipTutorial();
    g.Start();
    auto& disk = dynamic_cast<plat::MemoryFileSystem&>(g.services.files());
    auto* notice = g.scene().Find("SaveNotice")->GetComponent<qm::SaveNotice>();
    ASSERT_NE(notice, nullptr);
    g.Frames(30);
    EXPECT_EQ(notice->Shown(), "");
    EXPECT_FALSE(g.scene().Find("SaveNoticeBand")->ActiveInHierarchy());

    disk.failWrites = true;
    g.app->prefs().SetInt("key_high_score", 77);
    g.Frames(3);
    EXPECT_EQ(notice->Shown(), "Progress can't be saved: the disk is full");
    EXPECT_TRUE(g.scene().Find("SaveNoticeBand")->ActiveInHierarchy());
    const int tries = disk.failedWrites;
    g.Frames(10);
    EXPECT_GE(disk.failedWrites, tries + 10) << "the store stopped trying";

    disk.failWrites = false;
    g.Frames(2);
    EXPECT_EQ(notice->Shown(), "");
    EXPECT_FALSE(g.scene().Find("SaveNoticeBand")->ActiveInHierarchy());
    EXPECT_NE(disk.files["mem/prefs.json"].find("\"key_high_score\":77"), std::string::npos);
}

}  // namespace
}  // namespace qmtest
