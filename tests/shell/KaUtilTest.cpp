/*
 * Checks three helpers of KaUtil: cutting text at a delimiter, printf-style formatting into a
 * std::string of whatever length is needed, and the touch gate value kept in the shared instance.
 */
#include "KaUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesThePiecesBetweenDelimiters) {
    EXPECT_EQ(KaUtil::split(GetParam().text, '|'), GetParam().pieces);
}

// An empty piece is kept at the start or in the middle but not after a final delimiter: "a|" gives
// one piece, "|" a single empty one, and empty text none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a|b", {"a", "b"}},
                      SplitCase{"|a", {"", "a"}}, SplitCase{"a||b", {"a", "", "b"}}, SplitCase{"a|", {"a"}},
                      SplitCase{"a|b|", {"a", "b"}}, SplitCase{"|", {""}},
                      SplitCase{"http://x/b.png|http://y/?q=1", {"http://x/b.png", "http://y/?q=1"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        // The index keeps test names unique where cases have equally many pieces.
        return "Case" + std::to_string(info.index) + "_" + std::to_string(info.param.pieces.size()) +
               "pieces";
    });

TEST(StringFormat, FormatsShortAndLongResults) {
    EXPECT_EQ(KaUtil::string_format("%s/--/%d", "L11", 1234), "L11/--/1234");
    EXPECT_EQ(KaUtil::string_format("stage - %02d", 7), "stage - 07");
    EXPECT_EQ(KaUtil::string_format("stage - %02d", 100), "stage - 100");
    // Longer than the first buffer of 100 characters, and exactly at its edge.
    const std::string longText(5000, 'x');
    EXPECT_EQ(KaUtil::string_format("<%s>", longText.c_str()), "<" + longText + ">");
    // 99 characters and the terminating NUL fill 100 bytes exactly; with the "!" the result needs
    // one more.
    const std::string edge(99, 'y');
    EXPECT_EQ(KaUtil::string_format("%s", edge.c_str()), edge);
    EXPECT_EQ(KaUtil::string_format("%s!", edge.c_str()), edge + "!");
    EXPECT_EQ(KaUtil::string_format("%s", ""), "");
}

TEST(StringFormat, KeepsEmbeddedFormattingOfFloats) {
    EXPECT_EQ(KaUtil::string_format("%f", 30.0), "30.000000");
}

TEST(TouchGate, StartsOpenAndResets) {
    KaUtil* util = KaUtil::getInstance();
    EXPECT_EQ(util, KaUtil::getInstance());
    util->resetTouchGate();
    EXPECT_EQ(util->touchGate(), -128);
    util->setTouchGate(5);
    EXPECT_EQ(util->touchGate(), 5);
    // The instance outlives this test, so the gate is left open.
    util->resetTouchGate();
    EXPECT_EQ(util->touchGate(), KaUtil::kGateOpen);
}

}  // namespace
