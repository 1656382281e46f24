// The preference store writing its file on a thread of its own (run under ThreadSanitizer too):
// frames never wait for the disk, the newest text wins, a flush asked for is never dropped,
// failures come back as a dirty store, and Settle() leaves everything on the disk.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "platform/FileSystem.h"

namespace {

// A disk whose writes can be held at a gate, made to fail, and are all recorded.
class GatedDisk : public plat::FileSystem {
public:
    struct Write {
        std::string path, bytes;
        bool sync;
    };
    std::string DataDir() const override { return "disk"; }
    std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
    bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) override {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_Started;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open; });
        if (m_Fail) return false;
        m_Writes.push_back(Write{path, bytes, sync});
        return true;
    }
    bool Rename(const std::string&, const std::string&) override { return true; }
    bool Remove(const std::string&) override { return true; }
    bool Exists(const std::string& path) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const Write& w : m_Writes)
            if (w.path == path) return true;
        return false;
    }

    void Hold() { Set([this] { m_Open = false; }); }
    void Release() { Set([this] { m_Open = true; }); }
    void Fail(bool fail) { Set([this, fail] { m_Fail = fail; }); }
    // Waits until `n` writes have begun (the writer thread is inside one, or past it).
    void WaitForStarted(int n) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this, n] { return m_Started >= n; });
    }
    std::vector<Write> Writes() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Writes;
    }

private:
    template <typename F>
    void Set(F f) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        f();
        m_Changed.notify_all();
    }
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = true, m_Fail = false;
    int m_Started = 0;
    std::vector<Write> m_Writes;
};

TEST(PrefsBackground, FramesDoNotWaitAndTheNewestTextWinsWithItsFlush) {
    GatedDisk disk;
    int written = 0;
    eng::Prefs prefs(disk, "disk/prefs.json", [](const std::string&) {});
    prefs.onWrite = [&written] { ++written; };
    prefs.WriteInBackground();

    disk.Hold();
    prefs.SetInt("move", 1);
    prefs.Save();  // a flush, held at the disk
    disk.WaitForStarted(1);
    prefs.SetInt("move", 2);
    prefs.Save();  // waits behind it, flushing
    prefs.SetInt("move", 3);
    prefs.EndOfFrame();  // replaces it: still a flush
    prefs.SetInt("move", 4);
    prefs.EndOfFrame();
    EXPECT_FALSE(prefs.Dirty()) << "handed over, though the disk has not answered";
    EXPECT_EQ(written, 0);

    disk.Release();
    EXPECT_TRUE(prefs.Settle());
    const std::vector<GatedDisk::Write> writes = disk.Writes();
    ASSERT_EQ(writes.size(), 4u) << "the texts waiting behind the first became one (the file and its synced copy)";
    EXPECT_EQ(writes[0].path, "disk/prefs.json");
    EXPECT_EQ(writes[0].bytes, "{\"move\":1}\n");
    EXPECT_FALSE(writes[0].sync) << "the file itself is never flushed";
    EXPECT_EQ(writes[1].path, "disk/prefs.json.synced");
    EXPECT_TRUE(writes[1].sync);
    EXPECT_EQ(writes[2].bytes, "{\"move\":4}\n");
    EXPECT_EQ(writes[3].path, "disk/prefs.json.synced");
    EXPECT_EQ(writes[3].bytes, "{\"move\":4}\n");
    EXPECT_TRUE(writes[3].sync) << "a sync asked for was dropped";
    EXPECT_EQ(written, 2);
    EXPECT_TRUE(prefs.Save()) << "nothing left to sync";
    EXPECT_TRUE(prefs.Settle());
    EXPECT_EQ(disk.Writes().size(), 4u);
}

TEST(PrefsBackground, AFailedWriteComesBackDirtyAndIsWrittenAgain) {
    GatedDisk disk;
    std::vector<std::string> logs;
    int written = 0;
    eng::Prefs prefs(disk, "disk/prefs.json", [&logs](const std::string& line) { logs.push_back(line); });
    prefs.onWrite = [&written] { ++written; };
    prefs.WriteInBackground();

    disk.Fail(true);
    prefs.SetInt("best", 900);
    prefs.Save();
    EXPECT_FALSE(prefs.Settle());
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(logs.size(), 1u);
    prefs.EndOfFrame();  // tried again, failing again: logged once a streak
    EXPECT_FALSE(prefs.Settle());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(written, 0);

    disk.Fail(false);
    prefs.EndOfFrame();
    EXPECT_TRUE(prefs.Settle());
    EXPECT_EQ(logs.size(), 2u) << "the recovery is logged";
    EXPECT_EQ(written, 1);
    // The failed write was a sync: the next Save() syncs what the frame wrote.
    prefs.Save();
    EXPECT_TRUE(prefs.Settle());
    const std::vector<GatedDisk::Write> writes = disk.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].path, "disk/prefs.json.synced");
    EXPECT_EQ(writes[1].bytes, "{\"best\":900}\n");
    EXPECT_TRUE(writes[1].sync);
}

// A store that goes away with a write still held at the disk finishes it first.
TEST(PrefsBackground, GoingAwayFinishesTheWrites) {
    GatedDisk disk;
    {
        eng::Prefs prefs(disk, "disk/prefs.json", [](const std::string&) {});
        prefs.WriteInBackground();
        disk.Hold();
        prefs.SetInt("stars", 7);
        prefs.Save();
        disk.WaitForStarted(1);
        disk.Release();
    }
    ASSERT_EQ(disk.Writes().size(), 2u);
    EXPECT_EQ(disk.Writes()[0].bytes, "{\"stars\":7}\n");
    EXPECT_EQ(disk.Writes()[1].bytes, "{\"stars\":7}\n");
}

}  // namespace
