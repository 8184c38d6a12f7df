// What the file layer does with files that are not what they claim to be: FIFOs, devices,
// directories and huge files under a data file's name; what interrupted saves leave behind; and
// the numbered copies kept of files that cannot be read.
#include "FifoGuard.h"
#include "Harness.h"

#include <engine/FileUtils.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

using harness::returnsWithoutAWriter;

// A FIFO opened for reading waits for a writer, /dev/zero never ends, and a directory has no bytes
// to give. The type check therefore has to come before any read, and the size check before a large
// one.
TEST(FileHazards, OnlyARegularFileOfBoundedSizeIsRead) {
    harness::Harness h;
    const std::string dir = h.writableDir();
    std::ofstream(dir + "/small.plist") << "<plist/>";
    ASSERT_EQ(::mkfifo((dir + "/fifo.wav").c_str(), 0644), 0);
    fs::create_directories(dir + "/folder.ttf");
    {
        std::ofstream big(dir + "/big.plist");
        // One byte past the data limit, 4194305 bytes. The file appears in two rows below: refused
        // under kMaxDataFileBytes and read under kMaxAssetFileBytes, which shows that the bound is
        // the one the caller passes.
        big << std::string(FileUtils::kMaxDataFileBytes + 1, 'x');
    }
    struct Case {
        std::string path;
        std::size_t limit;
        bool read;
        // Text expected in the log of a refused row; rows that are read leave it empty and it is
        // not looked at.
        const char* logged;
    };
    const Case cases[] = {
        {dir + "/small.plist", FileUtils::kMaxDataFileBytes, true, ""},
        {dir + "/fifo.wav", FileUtils::kMaxAssetFileBytes, false, "not a regular file"},
        {"/dev/zero", FileUtils::kMaxAssetFileBytes, false, "not a regular file"},
        {dir + "/folder.ttf", FileUtils::kMaxAssetFileBytes, false, "not a regular file"},
        {dir + "/big.plist", FileUtils::kMaxDataFileBytes, false, "more than the 4194304 it may have"},
        {dir + "/big.plist", FileUtils::kMaxAssetFileBytes, true, ""},
    };
    for (const Case& c : cases) {
        // Three rows expect the same message, so a line left by an earlier row would satisfy a
        // later one.
        h.clearLog();
        std::vector<std::uint8_t> bytes;
        // With no writer on the FIFO a blocking open would hang the whole run, so each read goes
        // through the guard, which turns a hang into a failed assertion. The lambda fills `bytes`
        // by reference.
        ASSERT_TRUE(returnsWithoutAWriter(
            dir + "/fifo.wav", [&] { bytes = FileUtils::instance().getFileData(c.path, c.limit); }))
            << c.path << " blocked the reader";
        // A refusal shows as empty data, so the rows that are to be read need files with content.
        EXPECT_EQ(!bytes.empty(), c.read) << c.path;
        if (!c.read) EXPECT_TRUE(h.logContains(c.logged)) << c.path;
    }
}

// The size has to come from the file's metadata: reading 5 GB of zeros first would take memory and
// time for nothing.
TEST(FileHazards, AHugeSparseFileIsRefusedWithoutReadingIt) {
    harness::Harness h;
    const std::string path = h.writableDir() + "/gamedata.plist";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data. The cast comes before the shift because 5 <<
    // 30 = 5368709120 does not fit in a 32-bit int; the same number is looked for in the log
    // below.
    ASSERT_EQ(::ftruncate(fd, off_t(5) << 30), 0);  // 5 GB of holes
    ::close(fd);
    // Both readers are tried, the string one with an explicit limit and the byte one with its
    // default.
    EXPECT_TRUE(FileUtils::instance().getStringFromFile(path, FileUtils::kMaxDataFileBytes).empty());
    EXPECT_TRUE(FileUtils::instance().getFileData(path).empty());  // over the asset bound too
    EXPECT_TRUE(h.logContains("5368709120 bytes"));
}

// Sets a file's modification time to `secondsBefore` seconds before the real time (file times are
// real time, whatever drives the engine clock: the harness's stands at its start).
void age(const std::string& path, double secondsBefore) {
    const double when = double(::time(nullptr)) - secondsBefore;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

const std::vector<std::string> kOwnFiles = {"gamedata.plist", "settings.plist", "promo_*"};

TEST(FileHazards, OnlyStaleTemporaryFilesOfOurOwnSavesAreSwept) {
    harness::Harness h;
    const std::string dir = h.writableDir();
    struct Case {
        const char* name;
        double ageSeconds;
        bool removed;
    };
    const Case cases[] = {
        {".gamedata.plist.a1B2c3", 3600, true},
        {".settings.plist.ZZZZZZ", 61, true},
        {".promo_a.png.x9y8z7", 600, true},    // a banner download's temporary file
        {".settings.plist.Q1w2E3", 5, false},  // young: a save may be running elsewhere
        {"gamedata.plist", 3600, false},
        {"gamedata.plist.unreadable-1", 3600, false},
        {".gamedata.plist.abc", 3600, false},     // not mkstemp's six characters
        {".gamedata.plist.abc-ef", 3600, false},  // nor its alphabet
        {".hidden", 3600, false},
        // The player's own files in the data folder, shaped like ours but of no file we write.
        {".notes.txt.backup", 3600, false},
        {".gamecontrollerdb.txt.orig12", 3600, false},
        {".gamedata.plist.bak.a1B2c3", 3600, false},
        {".promo_.abcdef", 3600, false},  // the prefix alone is no banner's name
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "/" + c.name) << "x";
        age(dir + "/" + c.name, c.ageSeconds);
    }
    fs::create_directories(dir + "/.settings.plist.AAAAAA");  // only files are removed
    age(dir + "/.settings.plist.AAAAAA", 3600);

    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(dir, kOwnFiles, 60), 3);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(dir + "/.settings.plist.AAAAAA"));
    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(dir, kOwnFiles, 60), 0);
}

// A headless run's clock is its frame count: the sweep must not take it for the time of day.
TEST(FileHazards, TheSweepComparesWithTheRealTimeNotTheEngineClock) {
    harness::Harness h;
    h.clock().setMicroseconds(3'600'000'000);  // an hour of frames since the engine's start
    const std::string stale = h.writableDir() + "/.gamedata.plist.Stale1";
    const std::string young = h.writableDir() + "/.gamedata.plist.Young1";
    std::ofstream(stale) << "x";
    std::ofstream(young) << "x";
    age(stale, 120);
    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(h.writableDir(), kOwnFiles, 60), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
}

TEST(FileHazards, TheTemporaryFileOfAnAtomicWriteMatchesTheSweep) {
    harness::Harness h;
    const std::string path = h.writableDir() + "/settings.plist";
    std::string name = FileUtils::temporaryTemplateFor(path);
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    age(name, 3600);
    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(h.writableDir(), kOwnFiles, 60), 1);
    EXPECT_FALSE(fs::exists(name));
}

TEST(FileHazards, CopiesSetAsideAreNumberedAndOnlyTheNewestStay) {
    harness::Harness h;
    const std::string path = h.writableDir() + "/settings.plist";
    // Seven rounds with at most five copies kept: the numbers run on to 7 and do not start again
    // or fill gaps, so a higher number means a newer copy.
    for (int n = 1; n <= 7; ++n) {
        std::ofstream(path) << "damaged " << n;
        std::string error;
        EXPECT_EQ(FileUtils::setAside(path, ".corrupt", 5, &error), path + ".corrupt-" + std::to_string(n))
            << error;
        // The file is moved, not copied, which leaves its name free for the next save.
        EXPECT_FALSE(fs::exists(path));
    }
    // 7 - 5 = 2 copies are dropped, the oldest, so 1 and 2 are gone and 3 to 7 remain.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(fs::exists(path + ".corrupt-" + std::to_string(n)), n >= 3) << n;
    std::ifstream newest(path + ".corrupt-7");
    std::string text;
    std::getline(newest, text);
    EXPECT_EQ(text, "damaged 7");

    std::string error;
    // With nothing to move, the returned name is empty and the reason is in `error`.
    EXPECT_EQ(FileUtils::setAside(h.writableDir() + "/missing.plist", ".corrupt", 5, &error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
