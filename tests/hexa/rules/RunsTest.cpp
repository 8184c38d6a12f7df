// The run rule on prepared boards: runs of three, four and five in each of the four directions,
// runs that do not count, crossing runs, and the short diagonals in the board's corners.

#include <gtest/gtest.h>

#include "HexaRuns.h"
#include "HexaTestSupport.h"

using namespace hexatest;

namespace {

struct RunCase {
    const char* name;
    Picture board;  // the lowest rows, top first
    Picture marks;  // the same rows after marking: 'x' for a marked cell
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// An empty row, for padding the pictures of the top corners.
const std::string kE = ".......";

const RunCase kRunCases[] = {
    // Columns.
    {"Column3", {"1......", "1......", "1......"}, {"x......", "x......", "x......"}},
    {"Column4", {"..2....", "..2....", "..2....", "..2...."}, {"..x....", "..x....", "..x....", "..x...."}},
    {"Column5",
     {"......3", "......3", "......3", "......3", "......3"},
     {"......x", "......x", "......x", "......x", "......x"}},
    {"ColumnTwoIsNoRun", {"1......", "1......"}, {"1......", "1......"}},
    {"ColumnBrokenByAType",
     {"1......", "2......", "1......", "1......"},
     {"1......", "2......", "1......", "1......"}},
    {"ColumnRunAboveOtherTypes",
     {"4......", "4......", "4......", "2......"},
     {"x......", "x......", "x......", "2......"}},
    // Rows.
    {"Row3", {"111...."}, {"xxx...."}},
    {"Row4", {"...4444"}, {"...xxxx"}},
    {"Row5", {".55555."}, {".xxxxx."}},
    {"RowWhole", {"6666666"}, {"xxxxxxx"}},
    {"RowTwoIsNoRun", {"11.11.."}, {"11.11.."}},
    {"RowBrokenByAType", {"1121..."}, {"1121..."}},
    {"RowTwoRunsOfTwoTypes", {"1112222"}, {"xxxxxxx"}},
    {"RowHigherUp", {"..777..", "1234123"}, {"..xxx..", "1234123"}},
    // The diagonal on which the row rises with the column.
    {"Rising3", {"..1....", ".1.....", "1......"}, {"..x....", ".x.....", "x......"}},
    {"Rising4", {"....3..", "...3...", "..3....", ".3....."}, {"....x..", "...x...", "..x....", ".x....."}},
    {"Rising5",
     {"......2", ".....2.", "....2..", "...2...", "..2...."},
     {"......x", ".....x.", "....x..", "...x...", "..x...."}},
    {"RisingTwoIsNoRun", {".......", ".1.....", "1......"}, {".......", ".1.....", "1......"}},
    {"RisingAmongOtherTypes", {"..1....", ".12....", "123...."}, {"..x....", ".x2....", "x23...."}},
    // The diagonal on which the row falls as the column rises.
    {"Falling3", {"..3....", "...3...", "....3.."}, {"..x....", "...x...", "....x.."}},
    {"Falling4", {"..5....", "...5...", "....5..", ".....5."}, {"..x....", "...x...", "....x..", ".....x."}},
    {"Falling5",
     {"6......", ".6.....", "..6....", "...6...", "....6.."},
     {"x......", ".x.....", "..x....", "...x...", "....x.."}},
    {"FallingBrokenByAGap",
     {"2......", ".......", "..2....", "...2..."},
     {"2......", ".......", "..2....", "...2..."}},
    {"FallingBrokenByAType",
     {"2......", ".3.....", "..2....", "...2..."},
     {"2......", ".3.....", "..2....", "...2..."}},
    // Crossing runs: the shared cell is marked once, and both runs vanish together.
    {"PlusShape", {".1.....", "111....", ".1....."}, {".x.....", "xxx....", ".x....."}},
    {"CrossOfDiagonals", {"2.2....", ".2.....", "2.2...."}, {"x.x....", ".x.....", "x.x...."}},
    {"RowAndColumnAtACorner", {"3......", "3......", "333...."}, {"x......", "x......", "xxx...."}},
    // The short diagonals, three cells long, in the bottom corners.
    {"BottomRightRisingCorner", {"......4", ".....4.", "....4.."}, {"......x", ".....x.", "....x.."}},
    {"BottomLeftFallingCorner", {"5......", ".5.....", "..5...."}, {"x......", ".x.....", "..x...."}},
    // And in the top corners (the board's rows 12 down to 0).
    {"TopLeftRisingCorner",
     {"..6....", ".6.....", "6......", kE, kE, kE, kE, kE, kE, kE, kE, kE, kE},
     {"..x....", ".x.....", "x......", kE, kE, kE, kE, kE, kE, kE, kE, kE, kE}},
    {"TopRightFallingCorner",
     {"....7..", ".....7.", "......7", kE, kE, kE, kE, kE, kE, kE, kE, kE, kE},
     {"....x..", ".....x.", "......x", kE, kE, kE, kE, kE, kE, kE, kE, kE, kE}},
    {"TopOfAColumn",
     {"...1...", "...1...", "...1...", "...2...", kE, kE, kE, kE, kE, kE, kE, kE, kE},
     {"...x...", "...x...", "...x...", "...2...", kE, kE, kE, kE, kE, kE, kE, kE, kE}},
};

class RunRule : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunRule, MarksExactlyTheCellsOfRuns) {
    const RunCase& c = GetParam();
    HexaMatrix m = matrixFrom(c.board);
    const bool found = HexaRuns::markRuns(m);
    const int rows = static_cast<int>(c.board.size());
    EXPECT_EQ(pictureOf(m, rows, true), c.marks);
    EXPECT_EQ(found, c.marks != c.board);
}

INSTANTIATE_TEST_SUITE_P(Boards, RunRule, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(RunRule, MarkingTwiceMarksNothingMore) {
    HexaMatrix m = matrixFrom({"1......", "1......", "111...."});
    HexaRuns::markRuns(m);
    const Picture once = pictureOf(m, 3, true);
    HexaRuns::markRuns(m);
    EXPECT_EQ(pictureOf(m, 3, true), once);
}

}  // namespace
