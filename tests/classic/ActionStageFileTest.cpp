// Reading Action stage files: the format, and what a damaged file gives.
#include "ActionStageFile.h"

#include <engine/Dictionary.h>
#include <engine/Engine.h>
#include <engine/FileUtils.h>
#include <engine/PropertyList.h>

#include <gtest/gtest.h>

#include <string>

namespace {
using Cell = ActionStageFile::StageCell;

// Feeds stage data through the engine's property list parser into ActionStageFile and checks the
// cells, the time and the count of skipped entries. plist() wraps a body, entry() writes one cell,
// and parse() hands the parsed result to fromDictionary, so most tests need no file on disk; the
// last two set an asset root and go through load(). Damage costs a cell or the time, not the
// stage: bad entries are skipped, and a missing or refused time becomes kDefaultSeconds.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

std::string entry(const std::string& color, const std::string& position) {
    return "<dict><key>color</key><string>" + color + "</string><key>position</key><string>" + position +
           "</string></dict>";
}

ActionStageFile parse(const std::string& body) {
    return ActionStageFile::fromDictionary(engine::PropertyList::parseDictionary(plist(body)), "test");
}

class StageFile : public ::testing::Test {
protected:
    // Some tests change shared engine state such as the asset root. TearDown also runs after a
    // failed ASSERT or a skip, which a reset at the end of a test body would not.
    void TearDown() override { engine::resetEngine(); }
};

TEST_F(StageFile, NameHasNoLeadingZeros) {
    EXPECT_EQ(ActionStageFile::pathFor(1), "ActionData/action1.plist");
    EXPECT_EQ(ActionStageFile::pathFor(42), "ActionData/action42.plist");
    EXPECT_EQ(ActionStageFile::pathFor(100), "ActionData/action100.plist");
}

TEST_F(StageFile, CellsInFileOrderAndTime) {
    const ActionStageFile stage =
        parse("<key>cells</key><array>" + entry("3", "{0, 0}") + entry("9", "{9,17}") +
              entry("0", "{4.9, 2.7}") + "</array><key>time</key><string>75.5</string>");
    // A cell is column, row and colour. Fractions are cut off, so {4.9, 2.7} lands on column 4,
    // row 2, and the space after the comma is optional.
    EXPECT_EQ(stage.cells(), (std::vector<Cell>{{0, 0, 3}, {9, 17, 9}, {4, 2, 0}}));
    EXPECT_FLOAT_EQ(stage.stageSeconds(), 75.5f);
    EXPECT_EQ(stage.skippedEntries(), 0);
}

TEST_F(StageFile, TwoEntriesOnOneSlotBothStay) {
    const ActionStageFile stage = parse("<key>cells</key><array>" + entry("1", "{2, 3}") +
                                        entry("5", "{2, 3}") + "</array><key>time</key><string>60</string>");
    EXPECT_EQ(stage.cells(), (std::vector<Cell>{{2, 3, 1}, {2, 3, 5}}));
}

TEST_F(StageFile, EntriesOffTheBoardOrWithoutATileAreSkipped) {
    const ActionStageFile stage =
        parse("<key>cells</key><array>" + entry("1", "{10, 0}") + entry("1", "{-1, 0}") +
              entry("1", "{0, 18}") + entry("10", "{0, 0}") + entry("-1", "{0, 0}") + entry("x", "{0, 0}") +
              "<dict><key>color</key><string>2</string></dict>" + "<string>not a dict</string>" +
              entry("4", "{5, 5}") + "</array><key>time</key><string>60</string>");
    EXPECT_EQ(stage.cells(), (std::vector<Cell>{{5, 5, 4}}));
    // Three positions lie outside columns 0 to 9 and rows 0 to 17, three colours are outside 0 to
    // 9 or no number, one entry has no position and one is no dictionary: 3 + 3 + 1 + 1 = 8.
    EXPECT_EQ(stage.skippedEntries(), 8);
}

TEST_F(StageFile, EmptyCellsGiveAnEmptyBoard) {
    const ActionStageFile stage = parse("<key>cells</key><array/><key>time</key><string>30</string>");
    EXPECT_TRUE(stage.cells().empty());
    EXPECT_FLOAT_EQ(stage.stageSeconds(), 30.0f);
}

TEST_F(StageFile, MissingPartsFallBack) {
    EXPECT_FLOAT_EQ(parse("<key>cells</key><array/>").stageSeconds(), ActionStageFile::kDefaultSeconds);
    EXPECT_FLOAT_EQ(parse("<key>time</key><string>0</string>").stageSeconds(),
                    ActionStageFile::kDefaultSeconds);
    EXPECT_FLOAT_EQ(parse("<key>time</key><string>-5</string>").stageSeconds(),
                    ActionStageFile::kDefaultSeconds);
    // A missing part does not spoil the other: without cells the time of 20 s still counts.
    EXPECT_TRUE(parse("<key>time</key><string>20</string>").cells().empty());
    EXPECT_FLOAT_EQ(parse("<key>time</key><string>20</string>").stageSeconds(), 20.0f);
    // A null dictionary is accepted and gives an empty stage with the default time.
    const ActionStageFile none = ActionStageFile::fromDictionary(nullptr, "none");
    EXPECT_TRUE(none.cells().empty());
    EXPECT_FLOAT_EQ(none.stageSeconds(), ActionStageFile::kDefaultSeconds);
}

// A stage time outside 10 to 3600 s is refused before any conversion: 2222222200 s made a stage
// that never ended, and "1e39" passed a finite check as a double and became float infinity.
TEST_F(StageFile, StageTimesOutsideTenSecondsToAnHourGiveTheDefault) {
    struct Case {
        const char* time;
        float seconds;
    };
    const float d = ActionStageFile::kDefaultSeconds;
    // Both limits are accepted, 10 and 3600, while 9.99 and 3600.5 just outside them are not. The
    // integer of twenty nines is too large for 64 bits.
    const Case cases[] = {
        {"<string>10</string>", 10},        {"<string>3600</string>", 3600},
        {"<string>9.99</string>", d},       {"<string>3600.5</string>", d},
        {"<string>2222222200</string>", d}, {"<string>1e39</string>", d},
        {"<string>inf</string>", d},        {"<string>nan</string>", d},
        {"<real>1e38</real>", d},           {"<real>-1e38</real>", d},
        {"<integer>600</integer>", 600},    {"<integer>99999999999999999999</integer>", d},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(parse(std::string("<key>time</key>") + c.time).stageSeconds(), c.seconds) << c.time;
}

TEST_F(StageFile, MissingFileStartsAnEmptyStage) {
    // Relies on the temporary folder holding no ActionData/action7.plist.
    engine::FileUtils::instance().setAssetRoot(testing::TempDir());
    const ActionStageFile stage = ActionStageFile::load(7);
    EXPECT_TRUE(stage.cells().empty());
    EXPECT_FLOAT_EQ(stage.stageSeconds(), ActionStageFile::kDefaultSeconds);
}

TEST_F(StageFile, EveryShippedStageLoadsWhole) {
    engine::FileUtils::instance().setAssetRoot(TESSEL_TEST_ASSETS);
    // Skipped where stage 1 is absent; once it is there, all 100 files have to be.
    if (!engine::FileUtils::instance().isFileExist(ActionStageFile::pathFor(1)))
        GTEST_SKIP() << "no built stage files under " << TESSEL_TEST_ASSETS;
    for (int n = 1; n <= 100; ++n) {
        // load() gives an empty stage for a missing file, not an error, so the file is looked for
        // first.
        ASSERT_TRUE(engine::FileUtils::instance().isFileExist(ActionStageFile::pathFor(n))) << n;
        const ActionStageFile stage = ActionStageFile::load(n);
        EXPECT_EQ(stage.skippedEntries(), 0) << n;
        EXPECT_GT(stage.stageSeconds(), 0.0f) << n;
    }
}
}  // namespace
