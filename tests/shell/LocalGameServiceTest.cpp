// The desktop's own game service: the top ten per leaderboard, achievements with their dates,
// the file as Python's plistlib reads it, an unreadable file kept aside, the score reports that
// reach it through the bridge, and the player's name.
#include "DesktopBridge.h"
#include "FailingReads.h"
#include "FakeHostServices.h"
#include "KaLib.h"
#include "LocalGameService.h"
#include "PlayerName.h"
#include "ShellFixture.h"

#include <cerrno>
#include <filesystem>

namespace {

// The file as plistlib reads it: "board: score date player" per entry in order, then
// "achievement id date" per achievement, sorted by id.
const char* kDump = R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    root = plistlib.load(f)
for board, entries in sorted(root.get('Leaderboards', {}).items()):
    for e in entries:
        assert isinstance(e['Score'], int) and isinstance(e['Date'], int)
        print('%s: %d %d %s' % (board, e['Score'], e['Date'], e['Player']))
for key, value in sorted(root.get('Achievements', {}).items()):
    print('achievement %s %d' % (key, value['Date']))
)";

// Keeps the service's file in the fixture's own folders and reads it back through Python, so a
// test compares what is on disk and not what the service remembers. The script also asserts that
// scores and dates were stored as integers, not as strings.
class LocalGameServiceTest : public ShellFixture {
protected:
    std::string dump() const { return python(kDump, LocalGameService::path()); }
};

// One step of a ranking. The place counts from 1, and 0 means the entry did not make the table.
struct Report {
    std::int64_t score, date;
    const char* player;
    int place;  // what reportScore answers
};

TEST_F(LocalGameServiceTest, TheTopTenStaysInOrderWithTiesByDate) {
    // The rows depend on their order, because each place is measured against the table the rows
    // above have left. For example, h enters at 7, then i with the same 200 but an earlier date
    // takes 7 and moves h to 8, so j with 150 comes in at 9 and e with 100 is tenth.
    const Report reports[] =
        {
            {500, 100, "a", 1},  {700, 110, "b", 1},
            {500, 90, "c", 2},  // an equal score made earlier ranks first
            {500, 120, "d", 4},  {100, 130, "e", 5},
            {900, 140, "f", 1},  {300, 150, "g", 6},
            {200, 160, "h", 7},  {200, 150, "i", 7},
            {150, 170, "j", 9},  {50, 180, "k", 0},  // an eleventh below
            {100, 175, "l", 0},                      // equal to the tenth but later: does not make it
            {1000, 190, "m", 1},                     // pushes the last one out
        };
    for (const Report& r : reports)
        EXPECT_EQ(LocalGameService::reportScore("board", r.score, r.player, r.date), r.place) << r.player;
    // Ten lines remain: k and l never got in, and m at the top pushed out e, the tenth until then.
    EXPECT_EQ(dump(),
              "board: 1000 190 m\nboard: 900 140 f\nboard: 700 110 b\nboard: 500 90 c\nboard: 500 100 a\n"
              "board: 500 120 d\nboard: 300 150 g\nboard: 200 150 i\nboard: 200 160 h\nboard: 150 170 j\n");
    const auto table = LocalGameService::leaderboard("board");
    ASSERT_EQ(table.size(), 10u);
    // Index 3 follows 1000, 900 and 700. It is the first of the three entries with 500, and c has
    // the earliest date of them.
    EXPECT_EQ(table[3].player, "c");
    EXPECT_TRUE(LocalGameService::leaderboard("another board").empty());
}

TEST_F(LocalGameServiceTest, BoardsAreKeptApartAndAchievementsKeepTheirFirstDate) {
    EXPECT_EQ(LocalGameService::reportScore("classic", 10, "p", 1), 1);
    // Place 1 again, although another board already holds a score: each board ranks only its own
    // entries.
    EXPECT_EQ(LocalGameService::reportScore("hexa", 20, "p", 2), 1);
    EXPECT_TRUE(LocalGameService::reportAchievement("combo_1", 1766600000));
    // False means the achievement was already earned; the later date is dropped, as the dump and
    // earnedDate() confirm.
    EXPECT_FALSE(LocalGameService::reportAchievement("combo_1", 1766700000));
    EXPECT_TRUE(LocalGameService::reportAchievement("all_stars", 1766800000));
    EXPECT_EQ(dump(),
              "classic: 10 1 p\nhexa: 20 2 p\nachievement all_stars 1766800000\n"
              "achievement combo_1 1766600000\n");
    EXPECT_EQ(LocalGameService::earnedDate("combo_1"), 1766600000);
    // An achievement that was never reported has the date 0.
    EXPECT_EQ(LocalGameService::earnedDate("combo_2"), 0);
}

TEST_F(LocalGameServiceTest, AnUnreadableFileIsKeptAsideAndTheServiceStartsAgain) {
    const std::string damaged = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Leader";
    writeFile(LocalGameService::path(), damaged);
    EXPECT_TRUE(LocalGameService::leaderboard("board").empty());  // reading alone moves nothing
    EXPECT_EQ(readFile(LocalGameService::path()), damaged);

    // The first report has to write, and only then is the damaged file moved aside. The new table
    // starts empty, so 42 takes first place.
    EXPECT_EQ(LocalGameService::reportScore("board", 42, "p", 5), 1);
    EXPECT_EQ(readFile(LocalGameService::path() + ".unreadable-1"), damaged);
    EXPECT_TRUE(logged(engine::LogPriority::Error, "cannot be read"));
    EXPECT_EQ(dump(), "board: 42 5 p\n");

    // This replaces the good file holding the 42. The next copy gets the next free number, so the
    // first copy survives, and the new file holds only the achievement: unlike after a failed
    // read, the earlier board is not brought back from memory.
    writeFile(LocalGameService::path(), "not a property list");
    EXPECT_TRUE(LocalGameService::reportAchievement("a", 7));
    EXPECT_EQ(readFile(LocalGameService::path() + ".unreadable-1"), damaged);
    EXPECT_EQ(readFile(LocalGameService::path() + ".unreadable-2"), "not a property list");
    EXPECT_EQ(dump(), "achievement a 7\n");
}

// One injected read error once restarted a ten-entry ranking with the few scores reported after
// it. Now the service plays on with the tables it read, writes nothing over the file while it
// cannot be read, tells the player once, and writes its reports beside the file's own entries
// once the file reads again.
TEST_F(LocalGameServiceTest, AFailedReadKeepsTheRankingsAndWritesThemLater) {
    int told = 0;
    engine::FileUtils::instance().setFailureListener(
        [&](const std::string&, engine::FileUtils::Failure what, int) {
            // The comparison adds 1 for a read failure and 0 for another kind, so a write failure
            // would not be counted.
            told += what == engine::FileUtils::Failure::Read;
        });
    // Each score beats the one before, so each report answers 1. The table ends full, from 10000
    // down to 1000.
    for (int i = 1; i <= LocalGameService::kTableSize; ++i)
        ASSERT_EQ(LocalGameService::reportScore("board", 1000 * i, "p", i), 1);
    ASSERT_TRUE(LocalGameService::reportAchievement("first", 5));
    const std::string before = readFile(LocalGameService::path());
    {
        // Reads by the service fail until this object goes out of scope at the end of the block.
        // The fixture's readFile() still works meanwhile, which lets the test compare the bytes on
        // disk.
        FailingReads disk(LocalGameService::path(), EIO);
        EXPECT_EQ(LocalGameService::leaderboard("board").size(), size_t(LocalGameService::kTableSize));
        // Here 0 does not mean too low: the score enters the table in memory, as the checks below
        // show, but reached no file.
        EXPECT_EQ(LocalGameService::reportScore("board", 5500, "q", 20), 0);  // not saved
        EXPECT_FALSE(LocalGameService::reportAchievement("second", 21));
        const auto shown = LocalGameService::leaderboard("board");
        ASSERT_EQ(shown.size(), size_t(LocalGameService::kTableSize));
        EXPECT_EQ(shown[0].score, 10000);
        // 5500 stands below 10000, 9000, 8000, 7000 and 6000, hence index 5. The table keeps its
        // size because 1000 dropped out.
        EXPECT_EQ(shown[5].score, 5500);
        EXPECT_EQ(LocalGameService::earnedDate("second"), 21);
        EXPECT_EQ(readFile(LocalGameService::path()), before);
        EXPECT_FALSE(std::filesystem::exists(LocalGameService::path() + ".unreadable-1"));
    }
    EXPECT_EQ(told, 1);
    // Meanwhile another instance wrote a score of its own into the file.
    python(R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f: root = plistlib.load(f)
root['Leaderboards']['board'].insert(0, {'Score': 20000, 'Date': 30, 'Player': 'r'})
root['Leaderboards']['board'] = root['Leaderboards']['board'][:10]
with open(sys.argv[1], 'wb') as f: plistlib.dump(root, f)
)",
           LocalGameService::path());
    // The file now runs from 20000 down to 2000. With the 5500 kept in memory added, 2000 falls
    // out and 3000 is tenth, so 100 finds no place.
    EXPECT_EQ(LocalGameService::reportScore("board", 100, "late", 40), 0);  // too low for the table
    ASSERT_TRUE(LocalGameService::reportAchievement("third", 41));
    // Holds both sides of the merge: the other instance's 20000 and the 5500 and "second" that
    // were reported while reads failed.
    EXPECT_EQ(dump(),
              "board: 20000 30 r\nboard: 10000 10 p\nboard: 9000 9 p\nboard: 8000 8 p\nboard: 7000 7 p\n"
              "board: 6000 6 p\nboard: 5500 20 q\nboard: 5000 5 p\nboard: 4000 4 p\nboard: 3000 3 p\n"
              "achievement first 5\nachievement second 21\nachievement third 41\n");
}

TEST_F(LocalGameServiceTest, AFileEditedByHandIsReadInOrderAndItsNamesCleaned) {
    // The entries are out of order on purpose, and two share the score 9 with the later date
    // first. Nothing is reported before the table is read, so sorting and cleaning must happen on
    // reading.
    python(R"(
import plistlib, sys
entries = [{'Score': s, 'Date': d, 'Player': p} for s, d, p in
           [(5, 1, 'low'), (9, 3, 'late'), (9, 2, 'ear\u2028ly\x7f'), (7, 4, 'x' * 40)]]
with open(sys.argv[1], 'wb') as f:
    plistlib.dump({'Leaderboards': {'board': entries}}, f)
)",
           LocalGameService::path());
    const auto table = LocalGameService::leaderboard("board");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].player, "early");
    EXPECT_EQ(table[1].player, "late");
    EXPECT_EQ(table[2].player, std::string(PlayerName::kMaxCharacters, 'x'));
    EXPECT_EQ(table[3].score, 5);
}

// When ok is false, the board and score of the row are not compared.
struct ScoreArgument {
    const char* argument;
    bool ok;
    const char* board;
    std::int64_t score;
};

class ScoreArguments : public ::testing::TestWithParam<ScoreArgument> {};

TEST_P(ScoreArguments, AreSplitOrRefused) {
    const ScoreArgument& c = GetParam();
    std::string board;
    // No row expects -99, so a parser that accepts the text without setting the score is caught.
    std::int64_t score = -99;
    EXPECT_EQ(LocalGameService::parseScoreArgument(c.argument, &board, &score), c.ok);
    if (c.ok) {
        EXPECT_EQ(board, c.board);
        EXPECT_EQ(score, c.score);
    }
}

// Zero and negative scores are accepted. An empty board or score, a space before the number, text
// after it, a missing separator and a number too large for 64 bits are refused.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ScoreArguments,
    ::testing::Values(ScoreArgument{"tessel_classic/--/12345", true, "tessel_classic", 12345},
                      ScoreArgument{"b/--/0", true, "b", 0}, ScoreArgument{"b/--/-3", true, "b", -3},
                      ScoreArgument{"b/--/", false, "", 0}, ScoreArgument{"/--/5", false, "", 0},
                      ScoreArgument{"b/--/12x", false, "", 0}, ScoreArgument{"b/--/ 12", false, "", 0},
                      ScoreArgument{"b 12", false, "", 0},
                      ScoreArgument{"b/--/99999999999999999999", false, "", 0}));

TEST_F(LocalGameServiceTest, ReportsThroughTheBridgeAreKeptUnderThePlayersName) {
    FakeHostServices host;
    PlayerName::set("  Mina \t K  ");
    // Microseconds: divided by a million this gives the 1766600000 seconds stored as the date of
    // both entries.
    clock.setMicroseconds(1'766'600'000'000'000);
    KaLib* lib = KaLib::getInstance();
    lib->KaProc(KaLib::kReportScore, 0, KaLib::scoreArgument("classic", 880));
    // The refused report leaves only a log line; the dump below shows no second entry.
    lib->KaProc(KaLib::kReportScore, 0, "classic/--/not a number");
    lib->KaProc(KaLib::kReportAchievement, 0, "combo_1");
    EXPECT_EQ(dump(), "classic: 880 1766600000 Mina K\nachievement combo_1 1766600000\n");
    EXPECT_TRUE(logged(engine::LogPriority::Info, "score report refused"));
}

struct NameCase {
    const char* typed;
    const char* kept;
};

class PlayerNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNames, AreCleanedBeforeTheyAreKeptOrShown) {
    EXPECT_EQ(PlayerName::clean(GetParam().typed), GetParam().kept);
}

// A tab becomes a space, while control characters, the line separator and invalid bytes vanish
// without leaving one. Of the escape sequence only the unprintable byte goes, so "[2J" stays. The
// limit counts characters, not bytes: seventeen of three bytes each are cut to sixteen, which is
// 48 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNames,
    ::testing::Values(
        NameCase{"Mina", "Mina"}, NameCase{"  two   words  ", "two words"}, NameCase{"tab\there", "tab here"},
        NameCase{"bell\a\x1b[2J", "bell[2J"},
        NameCase{"\xea\xb9\x80\xeb\xaf\xbc\xec\xa4\x80", "\xea\xb9\x80\xeb\xaf\xbc\xec\xa4\x80"},
        NameCase{"bad\xff\xfe utf8\xc3", "bad utf8"}, NameCase{"\xc0\xaf overlong", "overlong"},
        NameCase{"line\xe2\x80\xa8sep", "linesep"},
        NameCase{"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        // sixteen characters, never a cut inside a Korean one
        NameCase{"\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
                 "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
                 "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80",
                 "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
                 "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
                 "\xea\xb0\x80\xea\xb0\x80"},
        NameCase{"", ""}));

TEST_F(LocalGameServiceTest, TheChosenNameWinsUntilItIsEmptied) {
    // The name used while none is chosen. Its text is not known to the test, so it is remembered
    // here for comparison at the end.
    const std::string account = PlayerName::current();
    EXPECT_FALSE(account.empty());
    PlayerName::set("Joon");
    engine::Settings::instance().reset();  // a restart reads it back
    EXPECT_EQ(PlayerName::current(), "Joon");
    // Blanks are cleaned to an empty name, which counts as no choice and brings the first name
    // back.
    PlayerName::set("   ");
    EXPECT_EQ(PlayerName::current(), account);
}

}  // namespace
