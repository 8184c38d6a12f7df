// Replay scripts: every event kind, comments, ordering, and refusals with their line number.
#include <gtest/gtest.h>

#include <sstream>

#include "InputScript.h"

namespace {

using desktop::InputEvent;

// Feeds script text to the replay-script parser and checks either the event list or the refusal.
// Each test goes through parse, which wraps the text in a stream and passes it on with fakeKey as
// the key lookup, so key names depend on this short list and not on SDL's tables. Accepted scripts
// are compared by kind, frame, position, name or source line. Refused ones must have ok false and
// an error with the expected wording.
bool fakeKey(const std::string& name) {
    return name == "left" || name == "space" || name == "escape" || name == "a" || name == "left shift";
}

// Only key names go through the lookup passed here; controller button names are judged by the
// parser itself.
desktop::InputScript parse(const std::string& text) {
    std::istringstream in(text);
    return desktop::parseInputScript(in, fakeKey);
}

TEST(InputScript, ReadsEveryKindAndSkipsCommentsAndBlankLines) {
    // The carriage return after 480 and the spaces around the "up" line must not end up in a field
    // or count as extra arguments.
    auto s = parse(
        "# a comment\n"
        "\n"
        "5 down 320 480\r\n"
        "6 move 321.5 470\n"
        "  7   up 322 460  \n"
        "8 key left\n"
        "9 keydown space\n"
        "12 keyup space\n"
        "20 background\n"
        "30 foreground\n"
        "31 key left_shift\n");
    // ASSERT rather than EXPECT, because the indexing below is out of range when events are
    // missing.
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(s.events.size(), 9u);
    // Fields are split at blanks, so the script writes left_shift and the underscore becomes the
    // space that fakeKey expects.
    EXPECT_EQ(s.events[8].key, "left shift");
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Down);
    EXPECT_EQ(s.events[0].frame, 5);
    EXPECT_FLOAT_EQ(s.events[0].x, 320);
    EXPECT_FLOAT_EQ(s.events[1].x, 321.5f);
    EXPECT_EQ(s.events[2].kind, InputEvent::Kind::Up);
    EXPECT_EQ(s.events[3].kind, InputEvent::Kind::Key);
    EXPECT_EQ(s.events[3].key, "left");
    EXPECT_EQ(s.events[4].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(s.events[5].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(s.events[6].kind, InputEvent::Kind::Background);
    EXPECT_EQ(s.events[7].kind, InputEvent::Kind::Foreground);
    EXPECT_EQ(s.events[7].line, 10);
}

// The frames arrive as 10, 3, 10, 3 and must come out as 3, 3, 10, 10. Within frame 10 the up
// stays before the down; swapping them would turn a release and new press into a press and
// release.
TEST(InputScript, EventsAreOrderedByFrameKeepingTheirOrderWithinAFrame) {
    auto s = parse("10 up 1 1\n3 down 1 1\n10 down 2 2\n3 move 5 5\n");
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Down);
    EXPECT_EQ(s.events[1].kind, InputEvent::Kind::Move);
    EXPECT_EQ(s.events[2].kind, InputEvent::Kind::Up);
    EXPECT_EQ(s.events[3].kind, InputEvent::Kind::Down);
}

TEST(InputScript, ControllerButtonsAreReadByTheirNames) {
    auto s = parse("4 pad a\n5 paddown dpleft\n9 padup dpleft\n9 pad leftshoulder\n");
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(s.events.size(), 4u);
    const std::vector<std::pair<InputEvent::Kind, std::string>> expected = {
        {InputEvent::Kind::Pad, "a"},
        {InputEvent::Kind::PadDown, "dpleft"},
        {InputEvent::Kind::PadUp, "dpleft"},
        {InputEvent::Kind::Pad, "leftshoulder"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.events[i].kind, expected[i].first) << i;
        EXPECT_EQ(s.events[i].key, expected[i].second) << i;
    }
    EXPECT_EQ(s.events[2].frame, 9);
}

// Width and height travel in x and y. The second line uses both accepted limits, 1 and 16384; the
// refusal table below tries 0 and 16385.
TEST(InputScript, AResizeCarriesTheNewSizeUpToTheLargestSurface) {
    auto s = parse("4 resize 1920 1080\n9 resize 1 16384\n");
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Resize);
    EXPECT_FLOAT_EQ(s.events[0].x, 1920);
    EXPECT_FLOAT_EQ(s.events[0].y, 1080);
    EXPECT_FLOAT_EQ(s.events[1].x, 1);
    EXPECT_FLOAT_EQ(s.events[1].y, 16384);
}

// One refused line and a piece of the message it must produce. The piece is matched anywhere in
// the error, so the rest of the wording may change.
struct BadLine {
    const char* text;
    const char* error;
};

class InputScriptRefusal : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptRefusal, AMalformedLineIsNamedByItsNumber) {
    // The bad line is third, after a valid event and a comment. That shows comments are counted in
    // the number, and that the event already read is dropped when a later line fails.
    auto s = parse(std::string("1 down 0 0\n# fine\n") + GetParam().text + "\n4 up 0 0\n");
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.events.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // error begins with this prefix.
    EXPECT_EQ(s.error.rfind("line 3: ", 0), 0u) << s.error;
    EXPECT_NE(s.error.find(GetParam().error), std::string::npos) << s.error;
}

// Words and names are case-sensitive, so Left, A and DOWN are refused. "nan" is refused as a
// coordinate although C's own number parsing accepts it, and 99999999999 does not fit a 32-bit
// integer.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptRefusal,
    ::testing::Values(
        BadLine{"0 down 1 1", "frame"}, BadLine{"-2 down 1 1", "frame"}, BadLine{"x down 1 1", "frame"},
        BadLine{"5", "event"}, BadLine{"5 tap 1 1", "unknown event"}, BadLine{"5 down 1", "X Y"},
        BadLine{"5 down 1 2 3", "X Y"}, BadLine{"5 down one 2", "numbers"},
        BadLine{"5 move 1 nan", "numbers"}, BadLine{"5 key", "key name"},
        BadLine{"5 key Left", "unknown key"}, BadLine{"5 keydown f13x", "unknown key"},
        BadLine{"5 background now", "no arguments"}, BadLine{"5 pad", "button name"},
        BadLine{"5 paddown A", "unknown controller button"},
        BadLine{"5 pad guide", "unknown controller button"},
        BadLine{"5 padup pad_a", "unknown controller button"}, BadLine{"5 pad a b", "button name"},
        BadLine{"5 DOWN 1 1", "unknown event"}, BadLine{"5 resize 640", "W H"},
        BadLine{"5 resize 0 480", "whole numbers"}, BadLine{"5 resize 16385 480", "whole numbers"},
        BadLine{"5 resize 640.5 480", "whole numbers"}, BadLine{"5 resize 640 -480", "whole numbers"},
        BadLine{"5 resize 99999999999 480", "whole numbers"}));

// An error line quotes the script's bytes: a control character once reached the terminal raw
// ("2 key \x1b]0;pwned\x07" retitled it). It is escaped as command-line errors are.
TEST(InputScript, ErrorLinesCarryNoControlByte) {
    struct Case {
        std::string line;
        const char* shown;
    };
    // The literals with \x9b are split because a hex escape takes every hex digit after it, so the
    // 2 would otherwise become part of the escape.
    const Case cases[] = {
        {"2 key \x1b]0;pwned\x07", "unknown key name \"\\x1b]0;pwned\\x07\""},
        {"2 \x1b[31mdown 1 1", "unknown event \"\\x1b[31mdown\""},
        {"\x9b"
         "2 down 1 1",
         "got \"\x9b"
         "2\""},  // not a control byte on its own: as it was
        {"2 down \x7f 1", "got \"\\x7f 1\""},
        {"2 pad \x01", "unknown controller button \"\\x01\""},
    };
    for (const Case& c : cases) {
        auto s = parse(c.line + "\n");
        ASSERT_FALSE(s.ok) << c.shown;
        EXPECT_NE(s.error.find(c.shown), std::string::npos) << s.error;
        // The loop variable is unsigned: with a signed char, the permitted byte 0x9b would be
        // negative and fail the test for being below 0x20.
        for (unsigned char ch : s.error) EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << s.error;
    }
}

}  // namespace
