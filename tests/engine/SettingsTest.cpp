// The settings store: typed values, caller defaults, and survival across a process restart.
#include "FailingReads.h"
#include "Harness.h"

#include <engine/PropertyList.h>
#include <engine/Settings.h>
#include <gtest/gtest.h>
#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

TEST(Settings, AbsentKeysGiveTheCallersDefaults) {
    harness::Harness h;
    auto& s = Settings::instance();
    EXPECT_TRUE(s.getBool("USER_DEF_MUSIC", true));
    EXPECT_FALSE(s.getBool("USER_DEF_MUSIC", false));
    EXPECT_EQ(s.getInt("visits", 7), 7);
    EXPECT_FLOAT_EQ(s.getFloat("f", 1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(s.getDouble("d", 2.25), 2.25);
    EXPECT_EQ(s.getString("s", "none"), "none");
    EXPECT_FALSE(s.hasKey("s"));
}

TEST(Settings, TypedValuesSurviveARestartOfTheProcess) {
    harness::Harness h;
    // The writer is a separate process: it sets, flushes and exits without any clean-up.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto& s = Settings::instance();
        s.reset();
        s.setBool("USER_DEF_EFFECT", false);
        s.setInt("visits", 12);
        s.setInt("negative", -3);
        s.setFloat("volume", 0.75f);
        s.setDouble("pause_time", 1700000123.5);
        s.setString("name", "\xed\x85\x8c & <x>");
        _exit(s.flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto& s = Settings::instance();
    s.reset();  // forget anything in memory: read what the other process wrote
    EXPECT_FALSE(s.getBool("USER_DEF_EFFECT", true));
    EXPECT_EQ(s.getInt("visits", 0), 12);
    EXPECT_EQ(s.getInt("negative", 0), -3);
    EXPECT_FLOAT_EQ(s.getFloat("volume", 0), 0.75f);
    EXPECT_DOUBLE_EQ(s.getDouble("pause_time", 0), 1700000123.5);
    EXPECT_EQ(s.getString("name"), "\xed\x85\x8c & <x>");
    EXPECT_EQ(s.getInt("absent", 5), 5);
}

TEST(Settings, UnflushedChangesAreLostAndFlushedOnesKept) {
    harness::Harness h;
    auto& s = Settings::instance();
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("a", 2);
    s.reset();
    EXPECT_EQ(s.getInt("a", 0), 1);
    s.remove("a");
    s.flush();
    s.reset();
    EXPECT_EQ(s.getInt("a", 9), 9);
}

TEST(Settings, AMalformedFileGivesDefaultsAndALogLine) {
    harness::Harness h;
    auto& s = Settings::instance();
    std::ofstream(s.filePath()) << "<?xml version=\"1.0\"?><plist><dict><key>visits</key><integer>4";
    s.reset();
    EXPECT_EQ(s.getInt("visits", 1), 1);
    EXPECT_TRUE(h.logContains("E/engine: "));
    EXPECT_TRUE(FileUtils::instance().isFileExist(s.filePath() + ".corrupt-1"));  // kept, not lost
    s.setInt("visits", 2);  // and the store works again from there
    ASSERT_TRUE(s.flush());
    s.reset();
    EXPECT_EQ(s.getInt("visits", 1), 2);
}

// Every unreadable settings file is kept under its own number (a second one used to overwrite
// the first copy), and only the newest few stay.
TEST(Settings, UnreadableFilesAreKeptUnderNumbersAndOnlyTheNewestStay) {
    harness::Harness h;
    auto& s = Settings::instance();
    const int kept = FileUtils::kKeptUnreadableCopies;
    for (int n = 1; n <= kept + 2; ++n) {
        std::ofstream(s.filePath()) << "<plist><dict><key>run</key><integer>" << n;
        s.reset();
        EXPECT_EQ(s.getInt("run", 0), 0) << n;
        s.setInt("run", n);
        ASSERT_TRUE(s.flush());
    }
    for (int n = 1; n <= kept + 2; ++n)
        EXPECT_EQ(FileUtils::instance().isFileExist(s.filePath() + ".corrupt-" + std::to_string(n)), n > 2)
            << n;
    EXPECT_NE(FileUtils::instance()
                  .getStringFromFile(s.filePath() + ".corrupt-" + std::to_string(kept + 2))
                  .find("<integer>" + std::to_string(kept + 2)),
              std::string::npos);
    s.reset();
    EXPECT_EQ(s.getInt("run", 0), kept + 2);
}

// A settings file of gigabytes is refused like a damaged one, and the store starts afresh.
TEST(Settings, AHugeFileIsSetAsideAndTheStoreStartsAfresh) {
    harness::Harness h;
    auto& s = Settings::instance();
    { std::ofstream(s.filePath()) << "x"; }
    std::filesystem::resize_file(s.filePath(), std::uintmax_t(5) << 30);
    s.reset();
    EXPECT_EQ(s.getInt("USER_DEF_BG_MUSIC", 1), 1);
    EXPECT_TRUE(FileUtils::instance().isFileExist(s.filePath() + ".corrupt-1"));
    s.setInt("USER_DEF_BG_MUSIC", 0);
    ASSERT_TRUE(s.flush());
    s.reset();
    EXPECT_EQ(s.getInt("USER_DEF_BG_MUSIC", 1), 0);
}

// One injected read error once set a good settings file aside: the 1010 best and every switch
// back to defaults. Now the store plays on from defaults, writes nothing over the file while it
// cannot be read, and once it reads the file's values stand, with the higher of a best.
TEST(Settings, AFailedReadNeverWritesOverTheFile) {
    harness::Harness h;
    auto& s = Settings::instance();
    s.keepHighest("best");
    s.setInt("best", 5000);
    s.setInt("switch", 0);
    s.setInt("visits", 41);
    ASSERT_TRUE(s.flush());
    const std::string good = FileUtils::instance().getStringFromFile(s.filePath());
    int told = 0;
    FileUtils::instance().setFailureListener(
        [&](const std::string& path, FileUtils::Failure what, int error) {
            told += what == FileUtils::Failure::Read && error == EIO && path == s.filePath();
        });
    s.reset();  // a new run
    {
        FailingReads disk(s.filePath(), EIO);
        EXPECT_EQ(s.getInt("best", 0), 0);
        EXPECT_TRUE(s.unreadable());
        s.setInt("best", 300);  // lower than the file's: the file's stands
        s.setInt("switch", 1);  // set against a default: the file's stands
        s.setInt("fresh", 7);   // the file lacks it: kept
        EXPECT_FALSE(s.flush());
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(s.getInt("best", 0), 300);  // the run goes on with what it has
        EXPECT_GE(disk.failed(), 3 * PropertyList::kReadAttempts) << "every flush tried the file again";
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(FileUtils::instance().getStringFromFile(s.filePath()), good);
    EXPECT_FALSE(FileUtils::instance().isFileExist(s.filePath() + ".corrupt-1"));

    ASSERT_TRUE(s.flush());  // the disk is back
    s.reset();
    EXPECT_EQ(s.getInt("best", 0), 5000);
    EXPECT_EQ(s.getInt("switch", 9), 0);
    EXPECT_EQ(s.getInt("visits", 0), 41);
    EXPECT_EQ(s.getInt("fresh", 0), 7);

    // A higher best set while the file could not be read is kept.
    s.reset();
    {
        FailingReads disk(s.filePath(), EMFILE);
        s.setInt("best", 6000);
        EXPECT_FALSE(s.flush());
    }
    ASSERT_TRUE(s.flush());
    s.reset();
    EXPECT_EQ(s.getInt("best", 0), 6000);
}

// A glitch that passes within the retries costs nothing.
TEST(Settings, AReadThatFailsOnceIsRetried) {
    harness::Harness h;
    auto& s = Settings::instance();
    s.setInt("best", 5000);
    ASSERT_TRUE(s.flush());
    s.reset();
    FailingReads disk(s.filePath(), EIO, PropertyList::kReadAttempts - 1);
    EXPECT_EQ(s.getInt("best", 0), 5000);
    EXPECT_FALSE(s.unreadable());
}

}  // namespace
