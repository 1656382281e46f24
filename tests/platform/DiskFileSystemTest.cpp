#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/DiskFileSystem.h"

namespace {

// A fresh folder under /tmp for each test, removed afterwards.
class DiskFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qm_diskfs_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override {
        const std::string cmd = "rm -rf '" + m_Root + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    static void Plant(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static bool IsFolder(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    std::string m_Root;
};

TEST_F(DiskFileSystemTest, CreatesNestedDataFolder) {
    const std::string dir = m_Root + "/a/b/c";
    plat::DiskFileSystem fs(dir + "/");
    EXPECT_EQ(fs.DataDir(), dir);
    EXPECT_TRUE(IsFolder(dir));
    EXPECT_TRUE(fs.WriteAtomic(fs.DataDir() + "/prefs.json", "{}\n", true));
    EXPECT_EQ(fs.Read(dir + "/prefs.json"), std::optional<std::string>("{}\n"));
}

TEST_F(DiskFileSystemTest, WriteReadOverwriteKeepsExactBytes) {
    plat::DiskFileSystem fs(m_Root);
    const std::string path = m_Root + "/f.bin";
    const std::string binary("a\0b\xff\n", 5);
    for (const bool sync : {false, true}) {
        ASSERT_TRUE(fs.WriteAtomic(path, std::string(100000, 'x'), sync));
        ASSERT_TRUE(fs.WriteAtomic(path, binary, sync));  // shorter: nothing of the old one left
        EXPECT_EQ(fs.Read(path), std::optional<std::string>(binary));
        EXPECT_FALSE(fs.Exists(path + ".tmp"));
    }
    ASSERT_TRUE(fs.WriteAtomic(path, "", false));
    EXPECT_EQ(fs.Read(path), std::optional<std::string>(""));
}

TEST_F(DiskFileSystemTest, LeftoverTempFileNeverReplacesTheFile) {
    // A process killed between writing the temporary file and renaming it leaves both behind.
    const std::string path = m_Root + "/prefs.json";
    Plant(path, "old");
    Plant(path + ".tmp", std::string(5000, '#'));
    plat::DiskFileSystem fs(m_Root);
    EXPECT_EQ(fs.Read(path), std::optional<std::string>("old"));
    ASSERT_TRUE(fs.WriteAtomic(path, "new", false));
    EXPECT_EQ(fs.Read(path), std::optional<std::string>("new"));
    EXPECT_FALSE(fs.Exists(path + ".tmp"));
}

TEST_F(DiskFileSystemTest, FailedWritesLeaveNothingBehind) {
    plat::DiskFileSystem fs(m_Root);
    // The folder of the target does not exist: the temporary file cannot even be made.
    const std::string missing = m_Root + "/nowhere/prefs.json";
    EXPECT_FALSE(fs.WriteAtomic(missing, "data", true));
    EXPECT_FALSE(fs.Exists(missing));
    EXPECT_FALSE(fs.Exists(missing + ".tmp"));
    EXPECT_FALSE(fs.Exists(m_Root + "/nowhere"));

    // The target is a folder: the temporary file is written, the rename fails, the file goes.
    const std::string folder = m_Root + "/taken";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(fs.WriteAtomic(folder, "data", true));
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_FALSE(fs.Exists(folder + ".tmp"));
}

TEST_F(DiskFileSystemTest, ReadRenameRemoveExists) {
    plat::DiskFileSystem fs(m_Root);
    const std::string a = m_Root + "/a";
    const std::string b = m_Root + "/b";
    EXPECT_FALSE(fs.Read(a).has_value());
    EXPECT_FALSE(fs.Read(m_Root).has_value());  // a folder is not a file to read
    EXPECT_FALSE(fs.Exists(a));
    EXPECT_TRUE(fs.Remove(a));  // already gone
    EXPECT_FALSE(fs.Rename(a, b));

    Plant(a, "A");
    Plant(b, "B");
    EXPECT_TRUE(fs.Exists(a));
    EXPECT_TRUE(fs.Rename(a, b));
    EXPECT_FALSE(fs.Exists(a));
    EXPECT_EQ(fs.Read(b), std::optional<std::string>("A"));
    EXPECT_TRUE(fs.Remove(b));
    EXPECT_FALSE(fs.Exists(b));
}

}  // namespace
