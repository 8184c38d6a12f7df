#include "FailingReads.h"
#include "GameRecords.h"
#include "ShellFixture.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <limits>

namespace {

// Holds BestScore alone. The hexa score and the stage entries that the tests find after
// initUserData therefore have to be added by the code, not copied from here.
const char* kDefaultRecords =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n\t<key>BestScore</key>\n\t<string>0</string>\n</dict>\n</plist>\n";

// Prints the records file as Python's plistlib reads it: one "key=value" line per leaf, sorted.
const char* kDumpRecords = R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    root = plistlib.load(f)
lines = []
for key, value in root.items():
    if isinstance(value, dict):
        for inner, leaf in value.items():
            lines.append('%s/%s=%s' % (key, inner, leaf))
        if not value:
            lines.append('%s/' % key)
    else:
        lines.append('%s=%s' % (key, value))
print('\n'.join(sorted(lines)))
)";

class GameRecordsTest : public ShellFixture {
protected:
    // The default goes under assets, while GameRecords::path() lies under data, so a test begins
    // with a default to start from but without having written a records file.
    void SetUp() override {
        ShellFixture::SetUp();
        writeFile(assets + "gamedata.plist", kDefaultRecords);
    }
    std::string dump() const { return python(kDumpRecords, GameRecords::path()); }
    // rfind with position 0 can match only at the start of the line. That is why counting "stage -
    // " doesn't also count the "brick_stage - " lines, and why "BestScore=0" doesn't match
    // "BestScoreHexa=0".
    static int countLines(const std::string& text, const std::string& prefix) {
        std::istringstream lines(text);
        std::string line;
        int n = 0;
        while (std::getline(lines, line))
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(GameRecordsTest, FreshInstallGetsTheDefaultAndEveryStageAndASecondStartChangesNoByte) {
    EXPECT_EQ(GameRecords::path(), data + "gamedata.plist");
    ASSERT_TRUE(GameRecords::initUserData());
    const std::string first = readFile(GameRecords::path());
    const std::string records = dump();
    EXPECT_EQ(countLines(records, "BestScore=0"), 1);
    EXPECT_EQ(countLines(records, "BestScoreHexa=0"), 1);
    // An action stage gives two lines in the dump, Grade and BestTime, so 100 stages make 200. A
    // brick stage holds only a Grade, so 150 stages make 150 lines.
    EXPECT_EQ(countLines(records, "stage - "), 200) << "Grade and BestTime for 100 stages";
    EXPECT_EQ(countLines(records, "brick_stage - "), 150);
    EXPECT_EQ(countLines(records, "stage - 07/Grade=0"), 1);
    EXPECT_EQ(countLines(records, "stage - 100/BestTime=0"), 1);
    EXPECT_EQ(countLines(records, "brick_stage - 150/Grade=0"), 1);

    ASSERT_TRUE(GameRecords::initUserData());
    // Compares raw bytes, not the dump, so a second start that merely reordered or reformatted the
    // file would fail here too.
    EXPECT_EQ(readFile(GameRecords::path()), first);
}

TEST_F(GameRecordsTest, OlderFileGainsExactlyTheMissingBrickStages) {
    ASSERT_TRUE(GameRecords::initUserData());
    // An older version knew 148 brick stages; the player has records in it.
    python(R"(
import plistlib, sys
p = sys.argv[1]
with open(p, 'rb') as f: root = plistlib.load(f)
del root['brick_stage - 149']; del root['brick_stage - 150']
root['brick_stage - 12'] = {'Grade': '3'}
root['stage - 05'] = {'Grade': '2', 'BestTime': '40.000000'}
root['BestScore'] = '98765'
with open(p, 'wb') as f: plistlib.dump(root, f)
)",
           GameRecords::path());
    // Taken after the Python edit, so it describes the older file with the player's records: 150
    // brick stages less the two deleted ones leave 148.
    const std::string before = dump();
    ASSERT_EQ(countLines(before, "brick_stage - "), 148);

    ASSERT_TRUE(GameRecords::initUserData());
    const std::string after = dump();
    EXPECT_EQ(countLines(after, "brick_stage - "), 150);
    EXPECT_EQ(countLines(after, "brick_stage - 149/Grade=0"), 1);
    EXPECT_EQ(countLines(after, "brick_stage - 150/Grade=0"), 1);
    // Everything that was there is still there, unchanged.
    std::istringstream lines(before);
    // The newline added to the searched text closes the value: without it, a line ending in
    // Grade=2 would also be found in one ending in Grade=20. The last line has its newline as
    // well, because print ends its output with one.
    std::string line;
    while (std::getline(lines, line)) EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(GameRecords::brickGrade(12), 3);
    EXPECT_EQ(GameRecords::actionGrade(5), 2);
    EXPECT_EQ(GameRecords::bestScore(), 98765);
}

// The file already has all 100 action and 150 brick stages, so initUserData has nothing to add and
// the dump must come out the same. The comparison is by content, since the two writers may lay out
// the XML differently.
TEST_F(GameRecordsTest, FileWrittenByPythonKeepsEveryRecord) {
    python(R"(
import plistlib, sys
root = {'BestScore': '1200', 'BestScoreHexa': '3400'}
for i in range(1, 101):
    root['stage - %02d' % i] = {'Grade': str(i % 4), 'BestTime': '%f' % (i * 1.5)}
for j in range(1, 151):
    root['brick_stage - %02d' % j] = {'Grade': str(j % 4)}
with open(sys.argv[1], 'wb') as f: plistlib.dump(root, f)
)",
           GameRecords::path());
    const std::string before = dump();
    ASSERT_TRUE(GameRecords::initUserData());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(GameRecords::bestScoreHexa(), 3400);
    EXPECT_EQ(GameRecords::actionGrade(7), 3);
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(10), 15.0);
    // The argument is a minimum grade, not an exact one. Grades are i % 4, so 0, 1, 2 and 3 occur
    // 25 times each: 25 stages reach 3, and 25 + 25 + 25 = 75 reach at least 1.
    EXPECT_EQ(GameRecords::countActionStages(3), 25);
    EXPECT_EQ(GameRecords::countActionStages(1), 75);
}

TEST_F(GameRecordsTest, UnreadableFileIsKeptAsideAndNotOverwritten) {
    // Cut off in the middle of a tag, as a write that stopped halfway would leave it.
    const std::string damaged =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>BestScore</key><stri";
    writeFile(GameRecords::path(), damaged);
    ASSERT_TRUE(GameRecords::initUserData());
    const std::string aside = GameRecords::path() + ".unreadable-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(readFile(aside), damaged);
    EXPECT_TRUE(logged(engine::LogPriority::Error, "cannot be read"));
    EXPECT_EQ(countLines(dump(), "brick_stage - "), 150);

    // A second damaged file does not replace the first copy.
    writeFile(GameRecords::path(), "not a property list");
    // The name ending in 1 is already taken by the first copy, so this file has to move to the
    // next free number. Reusing the name would destroy the first damaged file.
    ASSERT_TRUE(GameRecords::initUserData());
    EXPECT_EQ(readFile(aside), damaged);
    EXPECT_EQ(readFile(GameRecords::path() + ".unreadable-2"), "not a property list");
}

// No initUserData here: the save itself meets the damaged file. It must set it aside and build the
// full set of stages before storing the score, so the new file has 200 and 150 stage lines and not
// just BestScore.
TEST_F(GameRecordsTest, AWriterNeverReplacesAnUnreadableFileWithOneRecord) {
    const std::string damaged = "\x01\x02garbage";
    writeFile(GameRecords::path(), damaged);
    EXPECT_TRUE(GameRecords::saveBestScore(500));
    EXPECT_EQ(readFile(GameRecords::path() + ".unreadable-1"), damaged);
    EXPECT_EQ(GameRecords::bestScore(), 500);
    EXPECT_EQ(countLines(dump(), "stage - "), 200);
    EXPECT_EQ(countLines(dump(), "brick_stage - "), 150);
}

TEST_F(GameRecordsTest, ActionResultKeepsTheBestGradeAndTheBestTime) {
    ASSERT_TRUE(GameRecords::initUserData());
    EXPECT_TRUE(GameRecords::saveActionResult(3, 2, 40.0));
    // Grade and time are judged separately. After (2, 40.0) and (1, 30.0) the record is grade 2
    // with time 30.0, a pair that no single run achieved. The call returns true because one of the
    // two improved.
    EXPECT_TRUE(GameRecords::saveActionResult(3, 1, 30.0));  // lower grade, better time
    EXPECT_EQ(GameRecords::actionGrade(3), 2);
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(3), 30.0);
    // The time is stored as text with six decimals, the form %f gives.
    EXPECT_NE(dump().find("stage - 03/BestTime=30.000000\n"), std::string::npos);
    EXPECT_FALSE(GameRecords::saveActionResult(3, 1, 35.0));  // neither better
    EXPECT_FALSE(GameRecords::saveActionResult(4, 0, 10.0));  // a failed stage stores no time
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(4), 0.0);
    // Valid stages run from 1 to 100, so the numbers just outside either end are refused even with
    // a top grade.
    EXPECT_FALSE(GameRecords::saveActionResult(0, 3, 1.0));
    EXPECT_FALSE(GameRecords::saveActionResult(101, 3, 1.0));
}

TEST_F(GameRecordsTest, ScoresAndBrickGradesAreKeptOnlyWhenBetter) {
    ASSERT_TRUE(GameRecords::initUserData());
    EXPECT_TRUE(GameRecords::saveBestScore(100));
    // An equal score isn't better: the comparison is strict, and false tells the caller that no
    // new record was set.
    EXPECT_FALSE(GameRecords::saveBestScore(100));
    EXPECT_FALSE(GameRecords::saveBestScore(99));
    EXPECT_EQ(GameRecords::bestScore(), 100);
    EXPECT_TRUE(GameRecords::saveBestScoreHexa(7));
    EXPECT_EQ(GameRecords::bestScoreHexa(), 7);
    // The hexa score has its own key, so saving 7 there must leave the 100 of the other mode
    // alone.
    EXPECT_EQ(GameRecords::bestScore(), 100);
    EXPECT_TRUE(GameRecords::saveBrickGrade(150, 2));
    EXPECT_FALSE(GameRecords::saveBrickGrade(150, 1));
    EXPECT_EQ(GameRecords::brickGrade(150), 2);
    EXPECT_FALSE(GameRecords::saveBrickGrade(151, 3));
}

// The bulk readers agree with the one-stage readers on every stage, in order, for a file written
// by an independent writer (with gaps and a stage entry that is not a dictionary).
TEST_F(GameRecordsTest, BulkGradeReadersMatchEveryStageInOrder) {
    // Multiples of 9 and of 11 are left out to make gaps, and initUserData isn't called, so the
    // readers face them unfilled. Stage 50 is first written as a dictionary and then replaced by a
    // string.
    python(R"(
import plistlib, sys
root = {'BestScore': '0'}
for i in range(1, 101):
    if i % 9 != 0:
        root['stage - %02d' % i] = {'Grade': str((i * 7) % 4), 'BestTime': '1.0'}
for j in range(1, 151):
    if j % 11 != 0:
        root['brick_stage - %02d' % j] = {'Grade': str((j * 5) % 4)}
root['stage - 50'] = 'not a dictionary'
with open(sys.argv[1], 'wb') as f: plistlib.dump(root, f)
)",
           GameRecords::path());
    const auto action = GameRecords::actionGrades();
    const auto brick = GameRecords::brickGrades();
    for (int stage = 1; stage <= GameRecords::kActionStages; ++stage) {
        // Repeats the script's formula: stage 7 gives 49 % 4 = 1. Stage 50 needs its own
        // exception, because the formula would give 350 % 4 = 2 while an entry of the wrong type
        // must read as 0.
        const int expected = stage % 9 == 0 || stage == 50 ? 0 : (stage * 7) % 4;
        // The arrays count from 0 and the stages from 1, so stage 1 is at index 0.
        EXPECT_EQ(action[static_cast<std::size_t>(stage - 1)], expected) << "stage " << stage;
        EXPECT_EQ(action[static_cast<std::size_t>(stage - 1)], GameRecords::actionGrade(stage));
    }
    for (int stage = 1; stage <= GameRecords::kBrickStages; ++stage) {
        const int expected = stage % 11 == 0 ? 0 : (stage * 5) % 4;
        EXPECT_EQ(brick[static_cast<std::size_t>(stage - 1)], expected) << "brick stage " << stage;
    }
}

// Neither initUserData nor a save runs first, so the readers must cope with absent records by
// themselves.
TEST_F(GameRecordsTest, MissingRecordsReadAsZero) {
    EXPECT_EQ(GameRecords::bestScore(), 0);
    EXPECT_EQ(GameRecords::actionGrade(1), 0);
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(1), 0.0);
    EXPECT_EQ(GameRecords::brickGrade(1), 0);
    EXPECT_EQ(GameRecords::countActionStages(1), 0);
    for (int grade : GameRecords::actionGrades()) EXPECT_EQ(grade, 0);
    for (int grade : GameRecords::brickGrades()) EXPECT_EQ(grade, 0);
}

TEST_F(GameRecordsTest, FailedWriteIsLoggedAsAnError) {
    // A plain file stands where the writable directory should be: nothing can be written there.
    const std::string blocked = root + "/blocked";
    writeFile(blocked, "a file, not a directory");
    engine::FileUtils::instance().setWritablePath(blocked + "/data/");
    // Drops earlier lines, so the error found below must come from these two calls.
    logLines.clear();
    EXPECT_FALSE(GameRecords::initUserData());
    EXPECT_FALSE(GameRecords::saveBestScore(10));
    EXPECT_TRUE(logged(engine::LogPriority::Error, "could not be written"));
    EXPECT_EQ(readFile(blocked), "a file, not a directory");
}

// A records file of gigabytes (here 5 GB of holes) was read whole and aborted every start with
// std::bad_alloc. It is now unreadable like any damaged file: set aside, a fresh one written.
TEST_F(GameRecordsTest, AHugeRecordsFileIsSetAsideAndAFreshOneWritten) {
    const int fd = ::open(GameRecords::path().c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extending an empty file with ftruncate sets its size without writing the data. The cast
    // comes before the shift because 5 << 30 doesn't fit in a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t(5) << 30), 0);
    ::close(fd);
    logLines.clear();
    ASSERT_TRUE(GameRecords::initUserData());
    EXPECT_EQ(std::filesystem::file_size(GameRecords::path() + ".unreadable-1"), std::uintmax_t(5) << 30);
    // The fresh file must stay below 64 << 10 = 65536 bytes, which shows that none of the huge
    // content was carried over.
    EXPECT_LT(std::filesystem::file_size(GameRecords::path()), std::uintmax_t(64) << 10);
    EXPECT_EQ(countLines(dump(), "brick_stage - "), 150);
    // An assertion that stops the test, because logLines[0] is read next. The size expected in
    // that line is 5 * 2^30 = 5368709120.
    ASSERT_EQ(logLines.size(), 1u) << "one line tells it all";
    EXPECT_NE(logLines[0].message.find("5368709120 bytes"), std::string::npos) << logLines[0].message;
    EXPECT_NE(logLines[0].message.find("kept as " + GameRecords::path() + ".unreadable-1"),
              std::string::npos);
    EXPECT_TRUE(GameRecords::saveBestScore(70));
    EXPECT_EQ(GameRecords::bestScore(), 70);
}

// Numbers beyond int in a hand-edited or hostile file read as the nearest int, not as whatever
// an undefined conversion gives (the sanitizer build halts on one).
TEST_F(GameRecordsTest, NumbersBeyondTheRangeOfAnIntSaturate) {
    // Mixes real and string values, since both forms have to saturate. Not a number has no nearest
    // int and reads as 0.
    writeFile(GameRecords::path(),
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>BestScore</key><real>1e38</real>"
              "<key>BestScoreHexa</key><string>-99999999999999999999</string>"
              "<key>stage - 01</key><dict><key>Grade</key><real>-1e300</real>"
              "<key>BestTime</key><string>1e39</string></dict>"
              "<key>stage - 02</key><dict><key>Grade</key><real>nan</real></dict>"
              "</dict></plist>");
    EXPECT_EQ(GameRecords::bestScore(), std::numeric_limits<int>::max());
    EXPECT_EQ(GameRecords::bestScoreHexa(), std::numeric_limits<int>::min());
    EXPECT_EQ(GameRecords::actionGrade(1), std::numeric_limits<int>::min());
    EXPECT_EQ(GameRecords::actionGrade(2), 0);
    // BestTime is a double and isn't clamped. 1e39 is above the largest float, so the value would
    // be lost if it passed through one.
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(1), 1e39);
    EXPECT_FALSE(GameRecords::saveBestScore(5000));  // nothing beats the saturated record
}

// Two digits are a minimum width, so 100 keeps its three. The Python scripts above build their
// keys with the same %02d, and a change of format would make existing records unfindable.
TEST(GameRecordsKeys, StageKeysUseTwoDigitsBelowTen) {
    EXPECT_EQ(GameRecords::actionKey(1), "stage - 01");
    EXPECT_EQ(GameRecords::actionKey(10), "stage - 10");
    EXPECT_EQ(GameRecords::actionKey(100), "stage - 100");
    EXPECT_EQ(GameRecords::brickKey(9), "brick_stage - 09");
    EXPECT_EQ(GameRecords::brickKey(150), "brick_stage - 150");
}

// A read the disk fails (one injected error) is not a damaged file. It once set the good file
// aside and restarted from defaults: a Hexa best of 9999 became 0, and five such glitches in a
// row lost the file for good. Now the game plays on with what it knows, the file stays as it was
// and nothing is written over it until it reads again; then the better of each record is kept.
class GameRecordsReadFailureTest : public GameRecordsTest {
protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        engine::FileUtils::instance().setFailureListener(
            [this](const std::string& path, engine::FileUtils::Failure what, int error) {
                failures.push_back({path, what, error});
            });
        ASSERT_TRUE(GameRecords::initUserData());
        ASSERT_TRUE(GameRecords::saveBestScoreHexa(9999));
        ASSERT_TRUE(GameRecords::saveActionResult(3, 3, 41.5));
        ASSERT_TRUE(GameRecords::saveBrickGrade(8, 2));
        good = readFile(GameRecords::path());
    }
    bool nothingSetAside() const {
        for (const auto& e : std::filesystem::directory_iterator(data))
            if (e.path().filename().string().find("unreadable") != std::string::npos) return false;
        return true;
    }
    struct Failure {
        std::string path;
        engine::FileUtils::Failure what;
        int error;
    };
    std::vector<Failure> failures;
    std::string good;
};

TEST_F(GameRecordsReadFailureTest, AFailedReadPlaysOnFromMemoryAndNeverWritesOverTheFile) {
    for (int error : {EIO, EMFILE}) {
        SCOPED_TRACE(error);
        failures.clear();
        {
            FailingReads disk(GameRecords::path(), error);
            EXPECT_FALSE(GameRecords::initUserData());  // the menu's fill writes nothing
            EXPECT_EQ(GameRecords::bestScoreHexa(), 9999);
            EXPECT_EQ(GameRecords::actionGrade(3), 3);
            EXPECT_EQ(GameRecords::brickGrade(8), 2);
            EXPECT_EQ(GameRecords::countActionStages(3), 1);
            // A new result counts for the rest of the run, but lands on no file yet.
            EXPECT_FALSE(GameRecords::saveBrickGrade(9, 3));
            EXPECT_EQ(GameRecords::brickGrade(9), 3);
            EXPECT_EQ(readFile(GameRecords::path()), good);
            EXPECT_TRUE(nothingSetAside());
            EXPECT_GE(disk.failed(), engine::PropertyList::kReadAttempts) << "retried before giving up";
        }
        // Told once, as a read failure, however many reads failed.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].what, engine::FileUtils::Failure::Read);
        EXPECT_EQ(failures[0].error, error);
        EXPECT_EQ(failures[0].path, GameRecords::path());

        // The disk is back: the next save writes the file's records with the one kept in memory.
        ASSERT_TRUE(GameRecords::saveBestScore(100 + error));
        EXPECT_EQ(GameRecords::bestScoreHexa(), 9999);
        EXPECT_EQ(GameRecords::brickGrade(9), 3);
        EXPECT_EQ(countLines(dump(), "brick_stage - 09/Grade=3"), 1);
        EXPECT_TRUE(nothingSetAside());
        good = readFile(GameRecords::path());
    }
}

// A glitch that passes within the retries costs nothing and is not reported.
TEST_F(GameRecordsReadFailureTest, AReadThatFailsOnceIsRetried) {
    FailingReads disk(GameRecords::path(), EIO, 1);
    EXPECT_TRUE(GameRecords::saveBestScoreHexa(10000));
    EXPECT_EQ(disk.failed(), 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(GameRecords::bestScoreHexa(), 10000);
    EXPECT_TRUE(nothingSetAside());
}

// A run whose very first read fails knows no records: it shows none, and still writes nothing,
// so the next run reads them all.
TEST_F(GameRecordsReadFailureTest, ARunThatNeverReadTheFileStillLeavesItAlone) {
    // What is known belongs to one folder: records of another folder, then this one again, is
    // what a new run knows of this one: nothing.
    engine::FileUtils::instance().setWritablePath(data + "elsewhere/");
    ASSERT_TRUE(GameRecords::initUserData());
    engine::FileUtils::instance().setWritablePath(data);
    {
        FailingReads disk(GameRecords::path(), EIO);
        EXPECT_EQ(GameRecords::bestScoreHexa(), 0);
        EXPECT_FALSE(GameRecords::initUserData());
        EXPECT_FALSE(GameRecords::saveBestScoreHexa(50));
        EXPECT_EQ(readFile(GameRecords::path()), good);
    }
    EXPECT_EQ(GameRecords::bestScoreHexa(), 9999);
    EXPECT_EQ(GameRecords::actionBestTime(3), 41.5);
}

// A save the disk refuses (full) stays in play for the run and goes with the next save that
// succeeds, as the notice tells the player.
TEST_F(GameRecordsReadFailureTest, AResultTheDiskRefusedGoesWithTheNextSave) {
    engine::FileUtils::instance().setFault([](const std::string& path, engine::FileUtils::Failure what) {
        return what == engine::FileUtils::Failure::Write && path == GameRecords::path() ? ENOSPC : 0;
    });
    EXPECT_FALSE(GameRecords::saveBrickGrade(9, 3));
    EXPECT_EQ(readFile(GameRecords::path()), good);
    EXPECT_EQ(GameRecords::brickGrade(9), 3);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].what, engine::FileUtils::Failure::Write);
    EXPECT_EQ(failures[0].error, ENOSPC);
    engine::FileUtils::instance().setFault({});
    ASSERT_TRUE(GameRecords::saveBestScore(300));
    EXPECT_EQ(countLines(dump(), "brick_stage - 09/Grade=3"), 1);
    EXPECT_EQ(countLines(dump(), "BestScore=300"), 1);
}

// Only a file read whole that does not parse is set aside (as before).
TEST_F(GameRecordsReadFailureTest, ADamagedFileReadWholeIsStillSetAside) {
    writeFile(GameRecords::path(), "<plist><dict><key>BestScore</key><str");
    ASSERT_TRUE(GameRecords::initUserData());
    EXPECT_FALSE(nothingSetAside());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
