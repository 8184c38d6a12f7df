// Typing the player's name in the options: letters from the key names when the host sends no
// text, from the typed text (any script: Hangul, accents) when it does; whole characters up to
// the limit; outside text cleaned; Return keeps, Escape drops; the host is asked for text input
// only while the name is typed.
#include "ScreenFixture.h"

#include "Option.h"
#include "PlayerName.h"

#include "DesktopHost.h"
#include "GameEntry.h"

#include <engine/Engine.h>
#include <engine/Keyboard.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the options' name row with simulated input and checks both the draft on screen and the
// name stored afterwards. Each table row is replayed by send() into the shared KeyDispatcher,
// whose host-text setting decides whether letters come from key names or from text events, so a
// test sets it before typing. A second fixture covers Escape, leaving the screen and when text is
// wanted. The last test runs the desktop host on an input script and reads the saved settings file
// with Python.
struct Typing {
    const char* what;
    bool hostSendsText;
    std::vector<std::string> input;  // "key:NAME" or "text:UTF8"
    const char* draft;               // before Return
};

class NameEntry : public ScreenFixture, public ::testing::WithParamInterface<Typing> {
protected:
    // Returns null when the options screen is not reached, so callers assert on the result before
    // using it.
    Option* open() {
        h.runScene(Option::scene());
        if (!stepUntilScreen(kSceneOption)) return nullptr;
        return h.findByTagAs<Option>(kSceneOption);
    }
    // Splits a step at its prefix and passes the rest on: "keydown:left shift" holds Shift until
    // the matching "keyup:", while "key:j" is a press and a release. Anything without a key prefix
    // counts as text and loses its first five characters, the length of "text:", so a new kind of
    // step needs its own branch above that.
    static void send(const std::string& input) {
        auto& keys = engine::KeyDispatcher::instance();
        if (input.rfind("key:", 0) == 0) {
            keys.keyDown(input.substr(4));
            keys.keyUp(input.substr(4));
        } else if (input.rfind("keydown:", 0) == 0) {
            keys.keyDown(input.substr(8));
        } else if (input.rfind("keyup:", 0) == 0) {
            keys.keyUp(input.substr(6));
        } else {
            keys.textInput(input.substr(5));
        }
    }
};

TEST_P(NameEntry, TypesWholeCleanCharactersAndReturnKeepsThem) {
    const Typing& c = GetParam();
    settings().setString(PlayerName::kSettingKey, "Old");
    engine::KeyDispatcher::instance().setHostSendsText(c.hostSendsText);
    Option* option = open();
    ASSERT_NE(option, nullptr);
    option->startNameEntry();
    // The draft opens with the stored name, so three backspaces clear "Old" and each row starts
    // from an empty draft. Backspace has to work as a key in both host modes.
    for (int i = 0; i < 3; ++i) send("key:backspace");
    ASSERT_EQ(option->nameDraft(), "");
    for (const std::string& input : c.input) send(input);
    EXPECT_EQ(option->nameDraft(), c.draft) << c.what;
    send("key:return");
    EXPECT_FALSE(option->isEnteringName());
    // The table gives the draft as shown before Return; the stored name is compared after the same
    // cleaning.
    EXPECT_EQ(PlayerName::current(), PlayerName::clean(c.draft)) << c.what;
}

const std::string kHangul16 = "가나다라마바사아자차카타파하거너";  // 16 characters, 48 bytes

// In the first row Shift stays down over e and -, giving "E_", and is released before 7. The
// literal after \x01 is split because the b would otherwise be read as a hex digit. The bytes
// \xed\xa0\x80 encode a surrogate, which UTF-8 forbids. In the last row 30 bytes are 10 Hangul
// characters, so just the first 6 of the next 16 fit.
INSTANTIATE_TEST_SUITE_P(
    Table, NameEntry,
    ::testing::Values(Typing{"keys without host text",
                             false,
                             {"key:j", "key:o", "key:space", "keydown:left shift", "key:e", "key:-",
                              "keyup:left shift", "key:7"},
                             "jo E_7"},
                      Typing{"keys without host text: no other keys type",
                             false,
                             {"key:a", "key:f1", "key:left", "key:;"},
                             "a"},
                      Typing{"host text: letters come from the text, not the keys",
                             true,
                             {"key:m", "text:m", "key:i", "text:i", "text:n", "text:수"},
                             "min수"},
                      Typing{"host text: a word an input method composed, a blank between",
                             true,
                             {"text:민수", "text: ", "text:Kim"},
                             "민수 Kim"},
                      Typing{"host text: backspace takes a whole character",
                             true,
                             {"text:é", "text:한", "key:backspace", "text:a"},
                             "éa"},
                      Typing{"host text: control characters and broken UTF-8 are dropped",
                             true,
                             {"text:a\x01"
                              "b",
                              "text:\xff\xfe", "text:\xed\xa0\x80", "text:c\n"},
                             "abc"},
                      Typing{"host text: at most 16 characters, never cut inside one",
                             true,
                             {"text:" + kHangul16.substr(0, 30), "text:" + kHangul16},
                             "가나다라마바사아자차가나다라마바"}));

class NameEntryScreen : public ScreenFixture {};

TEST_F(NameEntryScreen, EscapeKeepsTheOldNameAndTextIsWantedOnlyWhileTyping) {
    settings().setString(PlayerName::kSettingKey, "Old");
    engine::KeyDispatcher::instance().setHostSendsText(true);
    h.runScene(Option::scene());
    ASSERT_TRUE(stepUntilScreen(kSceneOption));
    auto* option = h.findByTagAs<Option>(kSceneOption);
    ASSERT_NE(option, nullptr);
    auto& keys = engine::KeyDispatcher::instance();
    EXPECT_FALSE(keys.textWanted());
    option->startNameEntry();
    EXPECT_TRUE(keys.textWanted());
    keys.textInput("New");
    // Typing appends to the old name instead of replacing it, which makes the dropped draft differ
    // from "Old" when Escape is checked.
    EXPECT_EQ(option->nameDraft(), "OldNew");
    keys.keyDown("escape");
    EXPECT_FALSE(keys.textWanted());
    EXPECT_EQ(PlayerName::current(), "Old");
    // Text that comes while nobody types goes nowhere.
    EXPECT_FALSE(keys.textInput("x"));

    // Leaving the screen while typing ends the typing (the draft is kept, as on Return).
    option->startNameEntry();
    keys.textInput("!");
    // Running an empty scene replaces the options while the draft is "Old!".
    h.runScene(engine::Scene::create());
    EXPECT_FALSE(keys.textWanted());
    EXPECT_EQ(PlayerName::current(), "Old!");
}

// The whole path of a desktop player: the host's typed text (a script's text lines, as a window
// sends them) into the options' name row, kept in the settings file as Python's plistlib reads it.
TEST(NameEntryThroughTheHost, TypedTextIsKeptAndTheKeyNamesTypeNothing) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and the removal below clears leftovers, so no
    // earlier settings file can supply the name.
    const fs::path dir = fs::temp_directory_path() / ("tessel-name-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The host runs inside this process and no fixture resets it, so the engine and the game
    // status are reset both before and after.
    engine::resetEngine();
    GameStatus::getInstance()->reset();
    // Down shows the frame on the music switch, Up moves it to the name row and Return starts the
    // typing.
    std::string script = "30 key down\n31 key up\n32 key return\n";
    // Twenty backspaces exceed the 16-character limit, so whatever name the draft opens with is
    // erased.
    for (int i = 0; i < 20; ++i) script += std::to_string(34 + i) + " key backspace\n";
    // The a and space keys fall between and after the text lines; if key names typed as well, an a
    // would stand before "_Kim".
    script += "60 text 민수\n61 key a\n62 text _Kim\n63 key space\n64 key return\n";
    std::ofstream(dir / "input.txt") << script;
    const int status = desktop::hostMain(
        {"--headless", "--offline", "--assets", TESSEL_TEST_ASSETS, "--start", "options", "--data-dir",
         (dir / "data").string(), "--input", (dir / "input.txt").string(), "--frames", "80"},
        desktop::gameEntry());
    EXPECT_EQ(status, 0);
    engine::resetEngine();
    GameStatus::getInstance()->reset();

    std::ofstream(dir / "read.py") << "import plistlib, sys\n"
                                      "with open(sys.argv[1], 'rb') as f:\n"
                                      "    print(plistlib.load(f).get('USER_DEF_PLAYER_NAME', '<none>'))\n";
    const std::string command =
        "/usr/bin/python3 " + (dir / "read.py").string() + " " + (dir / "data" / "settings.plist").string();
    std::string out;
    // If Python cannot be started or prints nothing, out stays empty and the comparison below
    // fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    EXPECT_EQ(out, "민수_Kim\n");
    fs::remove_all(dir);
}

}  // namespace
