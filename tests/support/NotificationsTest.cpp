/*
 * Checks which reminders are pending after the game starts or the setting is switched, then how
 * the desktop reminder file is kept, and last how the leaderboard and social services start. A
 * Device holds the services, and each game run started from it uses the same clock, files and
 * notifications, so a test can end one run, move the clock and start another. Reminders go either
 * to a recorder or to a JSON file in the memory file system, and the tests read them back from
 * there. Stored preferences must be planted before a run starts, and the Device must outlive its
 * runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "platform/DesktopNotifications.h"
#include "platform/NullServices.h"
#include "platform/Services.h"
#include "platform/null/RecordingNotifications.h"
#include "scene/GameApp.h"
#include "support/Leaderboard.h"
#include "ui/LocalLeaderboard.h"
#include "support/NotificationScheduler.h"
#include "support/SocialSdk.h"

namespace {

using nlohmann::json;

const char* const kTitle = "Quillmere";
const char* const kText = "We miss you! Tap here to continue with Quillmere";
// These are 1, 3, 6, 14 and 28 days in seconds; 259200 / 86400 = 3, for example.
const std::vector<long> kDelays = {86400, 259200, 518400, 1209600, 2419200};
// Both paths are keys into the memory file system's map, so a test can plant, read or look for a
// file directly.
const std::string kFile = "mem/notifications.json";
const std::string kPrefs = "mem/prefs.json";

// One set of services shared by successive runs of the game (a restart keeps the data folder).
struct Device {
    // Owns the clock and the notifications. The two pointers below only borrow them, and are valid
    // as long as nothing else is set in their place.
    plat::Services services;
    plat::VirtualWallClock* clock = nullptr;
    // Stays null on a desktop device, so only tests that pass false for desktop may use it.
    plat::RecordingNotifications* recorded = nullptr;

    explicit Device(bool desktop, plat::LocalDateTime start = {2026, 3, 10, 8, 30, 0}) {
        auto c = std::make_unique<plat::VirtualWallClock>(start);
        // Taken before the move, which leaves c empty.
        clock = c.get();
        services.SetWallClock(std::move(c));
        if (desktop) {
            services.SetNotifications(std::make_unique<plat::DesktopNotifications>(services));
        } else {
            auto r = std::make_unique<plat::RecordingNotifications>();
            recorded = r.get();
            services.SetNotifications(std::move(r));
        }
    }
    // The cast is to a reference, so it throws std::bad_cast if the services hold another kind of
    // file system.
    plat::MemoryFileSystem& files() { return dynamic_cast<plat::MemoryFileSystem&>(services.files()); }
    // The caller has to keep the returned run alive while it uses the game's Instance() accessors
    // or event list; letting it go ends the run but leaves the files.
    std::unique_ptr<qm::GameApp> Start() {
        auto app = std::make_unique<qm::GameApp>(services, qm::GameOptions{});
        app->Start();
        return app;
    }
};

// Picks out the notification events in their original order, so tests can check that the cancel
// comes before the schedules without counting unrelated events.
std::vector<json> NotificationEvents(qm::GameApp& app) {
    std::vector<json> out;
    for (const json& e : app.runtime().events.Pending())
        if (e["kind"] == "notification") out.push_back(e);
    return out;
}

TEST(Notifications, FirstStartReplacesPendingByFiveReminders) {
    Device device(false);
    // Something left over from an earlier run of the app.
    device.recorded->Schedule({"old", "old", 60});
    // The planted entry would show up as a sixth pending one if the start did not cancel, and the
    // five would be missing if it cancelled after scheduling.
    auto app = device.Start();

    EXPECT_EQ(device.recorded->CancelCount(), 1);
    const auto& pending = device.recorded->Pending();
    // Stops the test on a wrong count, since the loop indexes kDelays by position and must not run
    // past its five entries.
    ASSERT_EQ(pending.size(), 5u);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pending[i].title, kTitle);
        EXPECT_EQ(pending[i].text, kText);
        EXPECT_EQ(pending[i].delaySeconds, kDelays[i]);
        EXPECT_EQ(pending[i].smallIcon, plat::NotificationIcon::Message);
        EXPECT_FLOAT_EQ(pending[i].smallIconColor.r, 0.f);
        EXPECT_FLOAT_EQ(pending[i].smallIconColor.g, 0.6f);
        EXPECT_FLOAT_EQ(pending[i].smallIconColor.b, 1.f);
        EXPECT_FLOAT_EQ(pending[i].smallIconColor.a, 1.f);
        EXPECT_TRUE(pending[i].largeAppIcon);
    }

    const std::vector<json> events = NotificationEvents(*app);
    // One cancel-all and five schedules, which is why reminder i is event i + 1 below.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0]["action"], "cancel-all");
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i + 1]["action"], "schedule");
        EXPECT_EQ(events[i + 1]["title"], kTitle);
        EXPECT_EQ(events[i + 1]["text"], kText);
        EXPECT_EQ(events[i + 1]["delaySeconds"], kDelays[i]);
    }
}

TEST(Notifications, StartWithTheSettingOffLeavesNothingPending) {
    Device device(false);
    // The reminders follow the key named for vibration. Without a stored value they are on, as the
    // first test shows, so the 0 has to be in the file before the run loads it.
    device.files().files[kPrefs] = R"({"key_setting_vibrate":0})";
    device.recorded->Schedule({"from an earlier start", "x", 86400});
    auto app = device.Start();
    EXPECT_TRUE(device.recorded->Pending().empty());
    EXPECT_EQ(device.recorded->ScheduleCount(), 1);  // only the planted one
    const std::vector<json> events = NotificationEvents(*app);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["action"], "cancel-all");
}

TEST(Notifications, AnyStoredValueOtherThanOneCountsAsOff) {
    // Neither value is 0, so a check for "not zero" would wrongly schedule reminders here. Only a
    // stored 1, or no stored value, turns them on.
    for (const char* stored : {R"({"key_setting_vibrate":2})", R"({"key_setting_vibrate":-1})"}) {
        Device device(false);
        device.files().files[kPrefs] = stored;
        auto app = device.Start();
        EXPECT_TRUE(device.recorded->Pending().empty()) << stored;
    }
}

// The desktop form as a player finds it in the data folder.
const char* const kGolden = R"([
  {
    "title": "Quillmere",
    "text": "We miss you! Tap here to continue with Quillmere",
    "delaySeconds": 86400,
    "due": "2026-03-11T08:30:00"
  },
  {
    "title": "Quillmere",
    "text": "We miss you! Tap here to continue with Quillmere",
    "delaySeconds": 259200,
    "due": "2026-03-13T08:30:00"
  },
  {
    "title": "Quillmere",
    "text": "We miss you! Tap here to continue with Quillmere",
    "delaySeconds": 518400,
    "due": "2026-03-16T08:30:00"
  },
  {
    "title": "Quillmere",
    "text": "We miss you! Tap here to continue with Quillmere",
    "delaySeconds": 1209600,
    "due": "2026-03-24T08:30:00"
  },
  {
    "title": "Quillmere",
    "text": "We miss you! Tap here to continue with Quillmere",
    "delaySeconds": 2419200,
    "due": "2026-04-07T08:30:00"
  }
]
)";

// Gives an empty list when the file is missing, so a size check covers that case too. Parsing is
// told not to throw on bad text, but each entry must hold a "due" string.
std::vector<std::string> Dues(Device& device) {
    std::vector<std::string> out;
    auto it = device.files().files.find(kFile);
    if (it == device.files().files.end()) return out;
    json list = json::parse(it->second, nullptr, false);
    for (const json& e : list) out.push_back(e["due"].get<std::string>());
    return out;
}

TEST(Notifications, DesktopFileHoldsTheFiveWithTheirLocalDueTimes) {
    Device device(true);
    auto app = device.Start();
    // Asked with count first, because operator[] in the next check would add an empty entry for a
    // missing file.
    ASSERT_TRUE(device.files().files.count(kFile));
    // Compares the whole text, so indentation, key order and the final newline are all fixed. The
    // default json type sorts its keys, so dumping it plainly would not give this order.
    EXPECT_EQ(device.files().files[kFile], kGolden);
}

TEST(Notifications, ToggleOffRemovesTheFileAndOnCountsFromThatMoment) {
    Device device(true);
    auto app = device.Start();
    qm::SoundManager* sound = qm::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);

    // Each click flips the setting and acts on the reminders at once, with no frame run in
    // between.
    sound->VibrateClick(nullptr);  // off
    EXPECT_FALSE(device.files().files.count(kFile));
    // 08:30 plus 8100 s is 10:45, and all five due times are counted from there, not from the
    // start of the run.
    device.clock->Advance(2 * 3600 + 15 * 60);  // 10:45
    sound->VibrateClick(nullptr);  // on again
    EXPECT_EQ(Dues(device), (std::vector<std::string>{"2026-03-11T10:45:00", "2026-03-13T10:45:00", "2026-03-16T10:45:00",
                                                       "2026-03-24T10:45:00", "2026-04-07T10:45:00"}));
}

TEST(Notifications, EachStartCountsTheRemindersFromItself) {
    Device device(true);
    { auto first = device.Start(); }
    // 2 days and 1 hour after 08:30 is 09:30. The first run's reminders for days 3, 6, 14 and 28
    // are still ahead by now, so the list would hold nine entries if the second start did not
    // clear them.
    device.clock->Advance(86400 * 2 + 3600);  // two days and an hour later
    auto second = device.Start();
    EXPECT_EQ(Dues(device), (std::vector<std::string>{"2026-03-13T09:30:00", "2026-03-15T09:30:00", "2026-03-18T09:30:00",
                                                       "2026-03-26T09:30:00", "2026-04-09T09:30:00"}));
}

TEST(Notifications, RestartWithTheSettingTurnedOffKeepsNothing) {
    Device device(true);
    {
        auto first = device.Start();
        ASSERT_EQ(Dues(device).size(), 5u);
        qm::SoundManager::Instance()->VibrateClick(nullptr);
        // Without this frame the stored setting would not change, and the second run would
        // schedule its reminders again. The first run then ends with the block, before the second
        // begins.
        first->Tick(1.0 / 60);  // the preference is written at the end of the frame
    }
    device.files().files[kFile] = "[]";  // even a file left behind is cleared by the next start
    auto second = device.Start();
    EXPECT_FALSE(device.files().files.count(kFile));
    // The fallback given here is 1, so a 0 can only come from the stored file.
    EXPECT_EQ(second->prefs().GetInt("key_setting_vibrate", 1), 0);
}

TEST(DesktopNotifications, KeepsWhatIsStillPendingAndSurvivesBadFiles) {
    plat::Services services;
    auto clock = std::make_unique<plat::VirtualWallClock>(plat::LocalDateTime{2026, 5, 1, 12, 0, 0});
    services.SetWallClock(std::move(clock));
    // Used directly, without a game run, so each change to the file comes from the calls below.
    plat::DesktopNotifications desk(services);
    auto& files = dynamic_cast<plat::MemoryFileSystem&>(services.files());
    EXPECT_EQ(desk.Path(), kFile);

    // Delivered (due before now), still pending, and entries that are not entries at all.
    files.files[kFile] = R"([
        {"title":"past","text":"t","delaySeconds":10,"due":"2026-05-01T11:00:00"},
        {"title":"future","text":"t","delaySeconds":10,"due":"2026-05-02T00:00:00"},
        7, {"title":"no due"}, {"title":"bad due","due":"tomorrow"}])";
    // At 12:00 the entry due at 11:00 is dropped and the one due the next midnight is kept. The
    // number, the entry without a due time and the one due "tomorrow" are skipped, and the new
    // entry goes last.
    desk.Schedule({"new", "soon", 30});
    json list = json::parse(files.files[kFile], nullptr, false);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["title"], "future");
    // The pairs each begin with a string, so they build an object, and two json objects compare
    // equal whatever order their keys were given in.
    EXPECT_EQ(list[1], json({{"title", "new"}, {"text", "soon"}, {"delaySeconds", 30}, {"due", "2026-05-01T12:00:30"}}));

    // A file that is not JSON is replaced; a negative delay counts as now; bad UTF-8 is written
    // as replacement characters instead of failing.
    files.files[kFile] = "{not json";
    // The byte FF never occurs in valid UTF-8. It comes back as U+FFFD, which is the three bytes
    // EF BF BD checked below.
    desk.Schedule({"bad \xFF title", "x", -5});
    list = json::parse(files.files[kFile], nullptr, false);
    // The unreadable text counts as an empty list, so only the new entry remains.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["delaySeconds"], 0);
    EXPECT_EQ(list[0]["due"], "2026-05-01T12:00:00");
    EXPECT_EQ(list[0]["title"], "bad \xEF\xBF\xBD title");

    // Several at once: one write, in order, after what is still pending (the one due now counts
    // as delivered).
    desk.Schedule({"kept", "z", 30});
    // Read after the single Schedule, which writes as well, so the difference counts the batch
    // alone.
    const int writes = files.writes;
    desk.ScheduleAll({{"a", "x", 60}, {"b", "y", 120}});
    EXPECT_EQ(files.writes, writes + 1);
    list = json::parse(files.files[kFile], nullptr, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["title"], "kept");
    EXPECT_EQ(list[1]["title"], "a");
    // 120 s after 12:00:00. The clock has not moved, so both entries of the batch count from the
    // same moment.
    EXPECT_EQ(list[2]["due"], "2026-05-01T12:02:00");
    desk.ScheduleAll({});
    EXPECT_EQ(files.writes, writes + 1) << "nothing to add, nothing written";

    desk.CancelAll();
    EXPECT_FALSE(files.files.count(kFile));
    desk.CancelAll();  // nothing there: still fine
    EXPECT_FALSE(files.files.count(kFile));
}

TEST(PlatformLinks, LeaderboardAndSocialStartAreInPlace) {
    EXPECT_EQ(qm::Leaderboard::Instance(), nullptr);  // no scene: the accessor makes none
    std::vector<std::string> lines;
    // SetSink hands back the sink it replaces. That one is restored only after the run has ended,
    // so lines logged while it closes are collected too.
    auto old = eng::Log::SetSink([&](const std::string& line) { lines.push_back(line); });
    {
        Device device(false);
        auto app = device.Start();
        qm::Leaderboard* board = qm::Leaderboard::Instance();
        ASSERT_NE(board, nullptr);
        // The local top ten stands behind the facade: a submitted score is recorded, and showing
        // opens its popup; signing in and out do nothing.
        const std::size_t before = app->runtime().events.Pending().size();
        board->LogIn();
        board->OnLogOut();
        EXPECT_EQ(app->runtime().events.Pending().size(), before);
        board->OnSubmitScore(1234);
        // The cast gives null for any other kind of service, and the assertion then stops the test
        // before local is used.
        auto* local = dynamic_cast<qm::LocalLeaderboard*>(board->Service());
        ASSERT_NE(local, nullptr);
        ASSERT_EQ(local->top().Entries().size(), 1u);
        EXPECT_EQ(local->top().Entries()[0].score, 1234);
        board->OnShowLeaderBoard();
        ASSERT_GT(app->runtime().events.Pending().size(), before);
        // Showing must log the popup last, as only the newest event is looked at.
        const auto& shown = app->runtime().events.Pending().back();
        EXPECT_EQ(shown["kind"], "popup");
        EXPECT_EQ(shown["name"], "PopupLeaderboard");
        EXPECT_EQ(shown["action"], "show");
        // Takes the service away from the facade, but local is still read below, so the service
        // has to live on without it.
        board->SetService(nullptr);
        board->OnSubmitScore(99);  // nothing behind it: nothing happens
        EXPECT_EQ(local->top().Entries().size(), 1u);

        qm::SocialSdk* social = qm::SocialSdk::Instance();
        ASSERT_NE(social, nullptr);
        // Called twice on purpose: the log is searched at the end for exactly one start message.
        social->Initialize();
        social->Initialize();
        EXPECT_TRUE(social->Initialized());
    }
    eng::Log::SetSink(old);
    EXPECT_EQ(qm::Leaderboard::Instance(), nullptr);  // gone with its scene
    int started = 0;
    // The comparison gives true or false, which adds 1 or 0 to the count.
    for (const std::string& l : lines) started += l == "social: initialised";
    EXPECT_EQ(started, 1);
}

}  // namespace
