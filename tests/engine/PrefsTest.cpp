#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "platform/DiskFileSystem.h"
#include "platform/NullServices.h"

namespace {

const std::string kPath = "mem/prefs.json";

// A store over an in-memory folder that captures its log lines and counts its writes.
class PrefsTest : public ::testing::Test {
protected:
    // The log callback goes in through the constructor, while the write callback is a public
    // member and is set afterwards. Both capture this and touch only members declared before
    // prefs.
    PrefsTest() : prefs(fs, kPath, [this](const std::string& line) { logs.push_back(line); }) {
        prefs.onWrite = [this] { ++writeEvents; };
    }
    // Declared before prefs because members are built in this order and destroyed in reverse: the
    // file system and the log list must exist for the store's whole life.
    plat::MemoryFileSystem fs;
    std::vector<std::string> logs;
    int writeEvents = 0;
    eng::Prefs prefs;
};

// Pins the exact bytes of the file. Keys are sorted by byte value, so capitals come before
// key_save_game whatever the order of the calls. Whole floats keep a decimal part (3.0), which is
// what lets a reader tell them from ints.
TEST_F(PrefsTest, FileFormatGolden) {
    prefs.SetInt("BestScore", 1250);
    prefs.SetInt("Negative", -7);
    prefs.SetFloat("Volume", 3.0f);
    prefs.SetFloat("Music", 0.1f);
    prefs.SetFloat("Huge", 1e20f);
    prefs.SetFloat("Tiny", -1e-5f);
    prefs.SetString("key_save_game", R"({"score":12,"cells":[0,1]})");
    prefs.SetString("Name", "Zo\xC3\xAB \"Q\"");
    prefs.EndOfFrame();
    // The raw literal holds the accented letter directly, so this source must stay UTF-8 to match
    // the escaped bytes given to SetString.
    const std::string golden =
        R"({"BestScore":1250,"Huge":1.0e+20,"Music":0.1,"Name":"Zoë \"Q\"","Negative":-7,)"
        R"("Tiny":-1.0e-05,"Volume":3.0,"key_save_game":"{\"score\":12,\"cells\":[0,1]}"})"
        "\n";
    EXPECT_EQ(fs.files[kPath], golden);

    // Read back by a fresh store: same values, same types, same text.
    eng::Prefs again(fs, kPath, [](const std::string&) {});
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("BestScore"), 1250);
    EXPECT_EQ(again.GetInt("Negative"), -7);
    EXPECT_EQ(again.GetFloat("Volume"), 3.0f);
    EXPECT_EQ(again.GetInt("Volume", -1), -1);  // a float is not an int, even 3.0
    // The file says 0.1, not the longer decimal expansion of the nearest float, and that short
    // text still parses back to the same float.
    EXPECT_EQ(again.GetFloat("Music"), 0.1f);
    EXPECT_EQ(again.GetFloat("Huge"), 1e20f);
    EXPECT_EQ(again.GetString("key_save_game"), R"({"score":12,"cells":[0,1]})");
    EXPECT_EQ(again.GetString("Name"), "Zo\xC3\xAB \"Q\"");
    // Encoding what was loaded gives the same bytes, final newline included, so a load and save
    // cycle does not alter the file.
    EXPECT_EQ(again.Encode(), golden);
}

// Setting a key and deleting it in one frame leaves the store empty but still marked as changed,
// so a file is written. It holds an empty object rather than no text, because an empty file counts
// as corrupt on Load.
TEST_F(PrefsTest, EmptyStoreWritesAnEmptyObject) {
    prefs.SetInt("a", 1);
    prefs.DeleteKey("a");
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath], "{}\n");
}

TEST_F(PrefsTest, InvalidUtf8TextIsWrittenAsReplacementCharacters) {
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and b is one. The expected texts below are split for the same reason.
    prefs.SetString("bad", "a\xff" "b");
    EXPECT_EQ(prefs.GetString("bad"), "a\xff" "b");  // kept as given in memory
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath], "{\"bad\":\"a\xEF\xBF\xBD" "b\"}\n");
    eng::Prefs again(fs, kPath, [](const std::string&) {});
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetString("bad"), "a\xEF\xBF\xBD" "b");
}

TEST_F(PrefsTest, GettersOnlyAcceptTheirOwnTypes) {
    // One entry for each kind of JSON value. An int may be read as a float, but a float is not
    // read as an int, and text is not parsed as a number. 10000000000 does not fit a 32-bit int
    // yet is fine as a float; 1e300 is above the float limit of about 3.4e38, so even GetFloat
    // gives the default.
    fs.files[kPath] =
        R"({"i":7,"neg":-3,"f":2.5,"fint":3.0,"big":10000000000,"s":"txt","num_text":"5",)"
        R"("arr":[1,2],"obj":{"a":1},"nul":null,"yes":true,"beyondFloat":1e300})";
    ASSERT_TRUE(prefs.Load());
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults used below: int -1, float -1.5, string "def".
    const std::vector<Case> cases = {
        {"i", 7, 7.0f, "def"},         {"neg", -3, -3.0f, "def"},    {"f", -1, 2.5f, "def"},
        {"fint", -1, 3.0f, "def"},     {"big", -1, 1e10f, "def"},    {"s", -1, -1.5f, "txt"},
        {"num_text", -1, -1.5f, "5"},  {"arr", -1, -1.5f, "def"},    {"obj", -1, -1.5f, "def"},
        {"nul", -1, -1.5f, "def"},     {"yes", -1, -1.5f, "def"},    {"beyondFloat", -1, -1.5f, "def"},
        {"missing", -1, -1.5f, "def"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(prefs.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(prefs.GetString(c.key, "def"), c.asString) << c.key;
        // HasKey asks only whether the key is present, so it is true for null and for values that
        // no getter accepts.
        EXPECT_EQ(prefs.HasKey(c.key), std::string(c.key) != "missing") << c.key;
    }
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.f);
    EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST_F(PrefsTest, UnknownTypesAreWrittenBackUnchanged) {
    fs.files[kPath] = R"({"arr":[1,"two",3.5],"flag":false,"nothing":null,"obj":{"z":1,"a":[]}})";
    ASSERT_TRUE(prefs.Load());
    prefs.SetInt("count", 2);
    prefs.EndOfFrame();
    // The values survive, but the key order inside nested objects does not: z, a comes back as a,
    // z.
    EXPECT_EQ(fs.files[kPath],
              R"({"arr":[1,"two",3.5],"count":2,"flag":false,"nothing":null,"obj":{"a":[],"z":1}})"
              "\n");
    // Overwriting one with a known type is an ordinary change.
    prefs.SetString("arr", "now text");
    EXPECT_EQ(prefs.GetString("arr"), "now text");
}

// A first run has no file, and that is no error: Load succeeds, nothing is logged, and the store
// is not marked as changed, so the end of the frame creates no file.
TEST_F(PrefsTest, MissingFileIsAnEmptyStore) {
    EXPECT_TRUE(prefs.Load());
    EXPECT_TRUE(prefs.Snapshot().empty());
    EXPECT_TRUE(logs.empty());
    prefs.EndOfFrame();
    EXPECT_EQ(fs.writes, 0);
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndTheStoreStartsOnDefaults) {
    const std::vector<std::string> bad = {
        "",
        "not json",
        "{\"a\":1",
        "[1,2,3]",
        "\"just text\"",
        "42",
        "null",
        "{\"a\":\"\xff\xfe\"}",  // not UTF-8
        "{\"a\":\"\\ud800\"}",  // a lone surrogate escape
    };
    for (std::size_t n = 0; n < bad.size(); ++n) {
        SCOPED_TRACE(bad[n]);
        logs.clear();
        fs.files[kPath] = bad[n];
        prefs.SetInt("leftover", 1);  // Load must drop what was there before
        EXPECT_FALSE(prefs.Load());
        EXPECT_FALSE(prefs.HasKey("leftover"));
        EXPECT_FALSE(prefs.Dirty());
        EXPECT_EQ(prefs.GetInt("a", 99), 99);
        EXPECT_FALSE(fs.Exists(kPath));
        const std::string aside = n == 0 ? kPath + ".corrupt" : kPath + ".corrupt." + std::to_string(n);
        ASSERT_TRUE(fs.Exists(aside)) << aside;
        EXPECT_EQ(fs.files[aside], bad[n]);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(aside), std::string::npos) << logs[0];
    }
    // Every earlier copy is still there, untouched.
    EXPECT_EQ(fs.files[kPath + ".corrupt"], "");
    EXPECT_EQ(fs.files[kPath + ".corrupt.1"], "not json");
    EXPECT_EQ(fs.writes, 0);

    // The game goes on: the next change writes a fresh file.
    prefs.SetInt("a", 5);
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath], "{\"a\":5}\n");
}

TEST_F(PrefsTest, WritesOncePerFrameAndOnlyForRealChanges) {
    // Fifty changes to one key collapse into a single write that holds the last value, 49.
    for (int i = 0; i < 50; ++i) prefs.SetInt("score", i);
    prefs.SetFloat("volume", 0.5f);
    prefs.SetString("name", "x");
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(fs.writes, 0);  // nothing before the end of the frame
    prefs.EndOfFrame();
    EXPECT_EQ(fs.writes, 1);
    EXPECT_EQ(fs.syncs, 0);
    EXPECT_EQ(fs.files[kPath], "{\"name\":\"x\",\"score\":49,\"volume\":0.5}\n");
    prefs.EndOfFrame();
    EXPECT_EQ(fs.writes, 1);

    // Same values again, deleting what is not there, clearing nothing: no change, no write.
    prefs.SetInt("score", 49);
    prefs.SetFloat("volume", 0.5f);
    prefs.SetString("name", "x");
    prefs.DeleteKey("absent");
    // JSON has no form for NaN or infinity, so SetFloat ignores them: the old 0.5 stays and the
    // store is not marked as changed.
    prefs.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(prefs.Dirty());
    prefs.EndOfFrame();
    EXPECT_EQ(fs.writes, 1);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);

    // A type change is a change, even when the number is the same.
    prefs.SetFloat("score", 49.0f);
    EXPECT_TRUE(prefs.Dirty());
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath], "{\"name\":\"x\",\"score\":49.0,\"volume\":0.5}\n");
    prefs.SetInt("score", 49);
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath], "{\"name\":\"x\",\"score\":49,\"volume\":0.5}\n");

    // The total of five is the first frame, the change to 49.0, the change back to 49, the deleted
    // name and the first DeleteAll. The second DeleteAll finds an empty store and adds none.
    prefs.DeleteKey("name");
    prefs.EndOfFrame();
    prefs.DeleteAll();
    prefs.EndOfFrame();
    prefs.DeleteAll();
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath], "{}\n");
    EXPECT_EQ(fs.writes, 5);
    EXPECT_EQ(writeEvents, fs.writes);
}

// A sync keeps a flushed copy of the file beside it; the file itself is never flushed.
TEST_F(PrefsTest, SaveSyncsTheLastGenerationBesideTheFile) {
    const std::string synced = kPath + ".synced";
    EXPECT_TRUE(prefs.Save());  // nothing to do
    EXPECT_EQ(fs.writes, 0);

    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.writes, 2);
    EXPECT_EQ(fs.syncs, 1);
    EXPECT_EQ(fs.files[kPath], "{\"a\":1}\n");
    EXPECT_EQ(fs.files[synced], "{\"a\":1}\n");
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_TRUE(prefs.Save());
    prefs.EndOfFrame();
    EXPECT_EQ(fs.writes, 2);

    // A frame's write is not synced; a pause right after syncs the copy only.
    prefs.SetInt("a", 2);
    prefs.EndOfFrame();
    EXPECT_EQ(fs.syncs, 1);
    EXPECT_EQ(fs.files[synced], "{\"a\":1}\n");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.writes, 4);
    EXPECT_EQ(fs.syncs, 2);
    EXPECT_EQ(fs.files[synced], "{\"a\":2}\n");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.writes, 4);
    EXPECT_EQ(writeEvents, 2) << "one event a write of the file, none for the copy";

    // The folder went away with the file: the next save writes it whole again.
    fs.files.clear();
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.files[kPath], "{\"a\":2}\n");
    EXPECT_EQ(fs.files[synced], "{\"a\":2}\n");
}

// While changes come every frame, the store syncs at most once a period of its clock, and a
// change left unsynced is synced once the period is over, with no new change.
TEST_F(PrefsTest, SyncsAtMostOncePerPeriodWhilePlaying) {
    double now = 0;
    prefs.SyncEvery(5.0, [&now] { return now; });
    for (int frame = 0; frame < 630; ++frame) {  // ten and a half seconds of a change a frame
        prefs.SetInt("frame", frame);
        prefs.EndOfFrame();
        now += 1.0 / 60;
    }
    EXPECT_EQ(fs.writes - fs.syncs, 630) << "every frame's change is written";
    EXPECT_EQ(fs.syncs, 2) << "at 5 s and 10 s";
    prefs.SetInt("frame", 9999);
    prefs.EndOfFrame();
    EXPECT_EQ(fs.syncs, 2);
    for (int frame = 0; frame < 300; ++frame, now += 1.0 / 60) prefs.EndOfFrame();
    EXPECT_EQ(fs.syncs, 3);
    EXPECT_EQ(fs.files[kPath + ".synced"], "{\"frame\":9999}\n");
    for (int frame = 0; frame < 600; ++frame, now += 1.0 / 60) prefs.EndOfFrame();
    EXPECT_EQ(fs.syncs, 3) << "nothing new, nothing synced";
}

// A bot's thousands of moves a second: with a write gap the file gets the newest state at most
// once a gap, a held-back change is written by a later frame with no new change, and a sync, a
// save or a settle writes it at once.
TEST_F(PrefsTest, WritesTheNewestStateAtMostOncePerGap) {
    double now = 0;
    prefs.SyncEvery(5.0, [&now] { return now; });
    prefs.WriteAtMostEvery(0.125);
    for (int move = 0; move < 128; ++move) {  // a move every 1/1024 s for the gap's 1/8 s
        prefs.SetInt("move", move);
        prefs.EndOfFrame();
        now += 1.0 / 1024;
    }
    EXPECT_EQ(fs.writes, 1) << "the first move, then the gap";
    EXPECT_EQ(fs.files[kPath], "{\"move\":0}\n");
    prefs.EndOfFrame();  // the gap is over: the newest state, with no new change
    EXPECT_EQ(fs.writes, 2);
    EXPECT_EQ(fs.files[kPath], "{\"move\":127}\n");
    EXPECT_FALSE(prefs.Dirty());

    prefs.SetInt("move", 100);
    prefs.EndOfFrame();
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_TRUE(prefs.Settle());  // a script reads the file after its command
    EXPECT_EQ(fs.files[kPath], "{\"move\":100}\n");

    prefs.SetInt("move", 101);
    prefs.EndOfFrame();
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.files[kPath + ".synced"], "{\"move\":101}\n");

    prefs.SetInt("move", 102);
    prefs.EndOfFrame();
    now = 5.2;  // the period's sync does not wait for the gap
    prefs.SetInt("move", 103);
    prefs.EndOfFrame();
    EXPECT_EQ(fs.files[kPath + ".synced"], "{\"move\":103}\n");
    EXPECT_EQ(fs.files[kPath], "{\"move\":103}\n");
    EXPECT_EQ(writeEvents, fs.writes - fs.syncs);
}

// One bad byte, a lone escape or a torn end costs only the keys it touches: the others read,
// the touched ones come back from the last synced generation (or are left out without one), the
// bad file is kept aside and the mended store is written at the next frame.
TEST_F(PrefsTest, DamagedFileKeepsWhatReadsAndTakesTheRestFromTheLastSync) {
    const std::string good =
        R"({"key_high_score":900,"key_save_game":"{\"score\":40}","key_star_collect":12,"key_tutorial":4})"
        "\n";
    const std::string lastSync =  // older: a lower score, fewer stars, a smaller game
        R"({"key_high_score":800,"key_save_game":"{\"score\":10}","key_star_collect":9,"key_tutorial":4})"
        "\n";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string file;
        int best, stars;
        std::string game;
    };
    const std::vector<Case> cases = {
        {"a stray byte in a text", with("score\\\":40", "sc\xffore\\\":40"), 900, 12, R"({"score":10})"},
        {"a lone surrogate escape", with("score\\\":40", "score\\ud800\\\":40"), 900, 12, R"({"score":10})"},
        {"a stray byte in a key", with("key_star_collect", "key_st\x80r_collect"), 900, 9, R"({"score":40})"},
        {"a broken comma", with(",\"key_star", ";\"key_star"), 900, 9, R"({"score":40})"},
        {"torn in the middle", good.substr(0, good.find("12,")), 900, 9, R"({"score":40})"},
        {"torn inside a number", good.substr(0, good.find("900") + 2), 800, 9, R"({"score":10})"},
        {"the second half never written", good.substr(0, 40) + std::string(good.size() - 40, '\0'), 900, 9,
         R"({"score":10})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs.files.clear();
        logs.clear();
        fs.files[kPath] = c.file;
        fs.files[kPath + ".synced"] = lastSync;
        EXPECT_FALSE(prefs.Load());
        EXPECT_EQ(prefs.GetInt("key_high_score"), c.best);
        EXPECT_EQ(prefs.GetInt("key_star_collect"), c.stars);
        EXPECT_EQ(prefs.GetString("key_save_game"), c.game);
        EXPECT_EQ(prefs.GetInt("key_tutorial"), 4);
        EXPECT_EQ(fs.files[kPath + ".corrupt"], c.file) << "the bad file is kept aside as it was";
        EXPECT_TRUE(prefs.Dirty());
        prefs.EndOfFrame();
        EXPECT_FALSE(nlohmann::json::parse(fs.files[kPath], nullptr, false).is_discarded());
        EXPECT_EQ(fs.files[kPath + ".synced"], lastSync) << "the last good generation stays until the next sync";
    }

    // With no synced copy, what reads is all there is.
    fs.files.clear();
    fs.files[kPath] = with("key_star_collect", "key_st\x80r_collect");
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("key_high_score"), 900);
    EXPECT_FALSE(prefs.HasKey("key_star_collect"));
    EXPECT_EQ(prefs.GetString("key_save_game"), R"({"score":40})");
}

TEST_F(PrefsTest, FailedWriteIsRetriedEveryFrameAndLoggedOncePerStreak) {
    prefs.SetInt("a", 1);
    prefs.EndOfFrame();
    ASSERT_EQ(fs.files[kPath], "{\"a\":1}\n");

    fs.failWrites = true;
    prefs.SetInt("a", 2);
    for (int frame = 0; frame < 5; ++frame) prefs.EndOfFrame();
    EXPECT_EQ(fs.failedWrites, 5);
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_TRUE(prefs.Failing());
    EXPECT_EQ(prefs.Problem(), "the disk is full");
    EXPECT_EQ(fs.files[kPath], "{\"a\":1}\n");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("the disk is full"), std::string::npos) << logs[0];
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(writeEvents, 1);

    fs.failWrites = false;
    prefs.EndOfFrame();
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_FALSE(prefs.Failing());
    EXPECT_TRUE(prefs.Problem().empty());
    EXPECT_EQ(fs.files[kPath], "{\"a\":2}\n");
    EXPECT_EQ(writeEvents, 2);
    const std::size_t afterRecovery = logs.size();

    // A new streak is reported again.
    fs.failWrites = true;
    prefs.SetInt("a", 3);
    prefs.EndOfFrame();
    prefs.EndOfFrame();
    EXPECT_EQ(logs.size(), afterRecovery + 1);

    // Save after a failed frame write flushes with sync once the disk is back.
    fs.failWrites = false;
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.files[kPath], "{\"a\":3}\n");
    EXPECT_EQ(fs.syncs, 1);
}

// The snapshot mixes loaded and newly set keys, and includes values such as arrays that have no
// getter.
TEST_F(PrefsTest, SnapshotHoldsEveryKey) {
    fs.files[kPath] = R"({"list":[1,2]})";
    ASSERT_TRUE(prefs.Load());
    prefs.SetInt("i", 4);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "t");
    const nlohmann::json expected = nlohmann::json::parse(R"({"f":1.5,"i":4,"list":[1,2],"s":"t"})");
    EXPECT_EQ(prefs.Snapshot(), expected);
}

// Floats survive the file exactly: every bit pattern drawn, plus the awkward ones.
TEST_F(PrefsTest, FloatsRoundTripThroughTheFileExactly) {
    // Includes negative zero, the smallest subnormal, both ends of the float range, and 16777217,
    // which a float cannot hold and rounds to 16777216.
    std::vector<float> values = {0.f,    -0.f,   1.f,     0.1f,   1.f / 3.f, 16777216.f, 16777217.f,
                                 1e-45f, 1e-38f, 3.4028235e38f, -3.4028235e38f, 123456.789f, 0.3f};
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(12345);
    while (values.size() < 20000) {
        const std::uint32_t bits = rng();
        float f;
        // Copying the bits reaches subnormals and extreme exponents that drawing from a numeric
        // range would hardly hit. Patterns for NaN and infinity are skipped because SetFloat does
        // not store them.
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (std::size_t i = 0; i < values.size(); ++i) prefs.SetFloat("k" + std::to_string(i), values[i]);
    prefs.EndOfFrame();
    eng::Prefs again(fs, kPath, [](const std::string&) {});
    ASSERT_TRUE(again.Load());
    const nlohmann::json stored = again.Snapshot();
    int mismatches = 0;
    // Stops after a few mismatches, so a broken number format does not print thousands of
    // failures.
    for (std::size_t i = 0; i < values.size() && mismatches < 5; ++i) {
        // NaN as the default makes a missing key show up as a mismatch, since no stored value is
        // NaN.
        const float back = again.GetFloat("k" + std::to_string(i), std::numeric_limits<float>::quiet_NaN());
        // Compares bytes because == treats 0 and -0 as equal.
        if (std::memcmp(&back, &values[i], sizeof back) != 0) {
            ADD_FAILURE() << "float " << values[i] << " came back as " << back;
            ++mismatches;
        }
        // The value alone is not enough: 1.f written as 1 would read back equal but turn into an
        // int, and GetInt would then accept it.
        if (!stored.at("k" + std::to_string(i)).is_number_float()) {
            ADD_FAILURE() << "float " << values[i] << " read back as another type";
            ++mismatches;
        }
    }
}

TEST(PrefsDiskTest, SurvivesARestartOnDisk) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/qm_prefs_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    {
        // Each block has its own file system and store. The first pair is gone before the second
        // is built, so the values can only come from the disk.
        plat::DiskFileSystem fs(dir);
        eng::Prefs prefs(fs, fs.DataDir() + "/prefs.json");
        ASSERT_TRUE(prefs.Load());
        prefs.SetInt("LifeTime", 1);
        prefs.SetString("LastTimeAddLifeTime", "12/18/2026 8:40:40 AM");
        EXPECT_TRUE(prefs.Save());
    }
    {
        plat::DiskFileSystem fs(dir);
        eng::Prefs prefs(fs, fs.DataDir() + "/prefs.json");
        ASSERT_TRUE(prefs.Load());
        EXPECT_EQ(prefs.GetInt("LifeTime"), 1);
        EXPECT_EQ(prefs.GetString("LastTimeAddLifeTime"), "12/18/2026 8:40:40 AM");
        // No temporary file may stay beside the real one after a completed save.
        EXPECT_FALSE(fs.Exists(dir + "/prefs.json.tmp"));
    }
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
