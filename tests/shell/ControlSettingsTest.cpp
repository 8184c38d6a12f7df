// The player's controls in the settings file: what write() stores is what Python's plistlib reads
// and what read() brings back after a restart; a hand-edited file cannot leave a command without
// a key or give one key two commands, and timings outside the options' ranges are brought in.
#include "ShellFixture.h"

#include "ControlSettings.h"
#include "GameBindings.h"

#include <engine/Settings.h>

namespace {

using Slot = GameBindings::Slot;

// Prints the settings file as plistlib reads it: "key=value" per entry, sorted.
const char* kDumpSettings = R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    root = plistlib.load(f)
print('\n'.join(sorted('%s=%r' % (k, v) for k, v in root.items())))
)";

// The bindings and the settings store are single shared objects. Tests therefore change them for
// the whole process and have to put them back.
class ControlSettingsTest : public ShellFixture {
protected:
    void TearDown() override {
        // Without this the next test would start with the keys and timings chosen here.
        GameBindings::instance().reset();
        ShellFixture::TearDown();
    }
    GameBindings& bindings() { return GameBindings::instance(); }
    // A restart: the store forgets what it holds and the bindings their state.
    void restart() {
        // The store is emptied first, so read() has to load from the file, and the bindings return
        // to standard, so a changed value seen afterwards can only have come from there.
        engine::Settings::instance().reset();
        bindings().reset();
        ControlSettings::read();
    }
    // Reads the file and not the store's memory, so a value that was set but not written does not
    // show.
    std::string dump() { return python(kDumpSettings, engine::Settings::instance().filePath()); }
};

TEST_F(ControlSettingsTest, WrittenChoicesAreReadBackByPlistlibAndAfterARestart) {
    bindings().setTiming({14, 2, 1});
    ASSERT_EQ(bindings().rebind(GameCommand::Left, Slot::Key, "a"), GameBindings::Outcome::Bound);
    ASSERT_EQ(bindings().rebind(GameCommand::Hold, Slot::Pad, "pad_leftshoulder"),
              GameBindings::Outcome::Bound);
    ASSERT_TRUE(ControlSettings::write());

    const std::string text = dump();
    for (const char* line :
         {"USER_DEF_REPEAT_FIRST_DELAY=14", "USER_DEF_REPEAT_INTERVAL=2", "USER_DEF_SOFT_DROP_FRAMES=1",
          "USER_DEF_KEY_LEFT='a'", "USER_DEF_PAD_HOLD='pad_leftshoulder'", "USER_DEF_KEY_SOFT_DROP='down'",
          "USER_DEF_PAD_PAUSE='pad_start'"})
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << " in\n" << text;

    restart();
    EXPECT_EQ(bindings().timing(), (KeyTiming{14, 2, 1}));
    EXPECT_EQ(bindings().boundName(GameCommand::Left, Slot::Key), "a");
    EXPECT_EQ(bindings().boundName(GameCommand::Hold, Slot::Pad), "pad_leftshoulder");
    EXPECT_EQ(bindings().commandsFor("left"), std::vector<GameCommand>{});
    EXPECT_EQ(bindings().commandsFor("a"), std::vector<GameCommand>{GameCommand::Left});
}

// Keys stored by a version without the later commands (rotate back, launch, 1010's own, ...)
// are kept; a later command whose standard name the player had taken gets that command's old one.
TEST_F(ControlSettingsTest, KeysStoredBeforeTheLaterCommandsAreKept) {
    const std::vector<GameBindings::Choice> stored = {
        {GameCommand::Left, "a", "pad_dpleft"},     {GameCommand::Right, "d", "pad_dpright"},
        {GameCommand::SoftDrop, "s", "pad_dpdown"}, {GameCommand::Rotate, "w", "pad_y"},
        {GameCommand::Drop, "space", "pad_b"},      {GameCommand::Hold, "z", "pad_x"},
        {GameCommand::Pause, "p", "pad_start"},
    };
    engine::Settings& store = engine::Settings::instance();
    for (const GameBindings::Choice& c : stored) {
        store.setString(ControlSettings::storeKey(c.command, Slot::Key), c.key);
        store.setString(ControlSettings::storeKey(c.command, Slot::Pad), c.pad);
    }
    ASSERT_TRUE(store.flush());
    restart();
    for (const GameBindings::Choice& c : stored) {
        EXPECT_EQ(bindings().boundName(c.command, Slot::Key), c.key) << GameBindings::name(c.command);
        EXPECT_EQ(bindings().boundName(c.command, Slot::Pad), c.pad) << GameBindings::name(c.command);
    }
    EXPECT_EQ(bindings().boundName(GameCommand::RotateBack, Slot::Key), "c");      // hold's old key
    EXPECT_EQ(bindings().boundName(GameCommand::RotateBack, Slot::Pad), "pad_a");  // rotate's old button
    EXPECT_EQ(bindings().boundName(GameCommand::Launch, Slot::Key), "space");
    EXPECT_EQ(bindings().boundName(GameCommand::Up, Slot::Key), "up");
}

TEST_F(ControlSettingsTest, AHandEditedFileIsCheckedOnReading) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> strings;
        std::vector<std::pair<std::string, int>> numbers;
        bool standardKeys;  // the stored names are refused as a whole
        KeyTiming timing;
    };
    const std::string leftKey = ControlSettings::storeKey(GameCommand::Left, Slot::Key);
    const std::string dropKey = ControlSettings::storeKey(GameCommand::Drop, Slot::Key);
    const std::string rotatePad = ControlSettings::storeKey(GameCommand::Rotate, Slot::Pad);
    const std::vector<Row> rows = {
        {"one key for two commands", {{leftKey, "space"}}, {}, true, {}},
        {"a controller name in a key slot", {{leftKey, "pad_a"}}, {}, true, {}},
        {"a key name in a controller slot", {{rotatePad, "r"}}, {}, true, {}},
        {"the fixed Escape", {{dropKey, "escape"}}, {}, true, {}},
        {"an empty key", {{leftKey, ""}}, {}, true, {}},
        {"timings far out of range",
         {},
         {{ControlSettings::kFirstDelayKey, 0},
          {ControlSettings::kRepeatKey, 500},
          {ControlSettings::kSoftDropKey, 60}},
         false,
         {KeyTiming::kFirstDelay.min, KeyTiming::kRepeat.max, KeyTiming::kSoftDrop.max}},
        {"a good change", {{leftKey, "j"}}, {}, false, {}},
    };
    for (const Row& row : rows) {
        engine::Settings& store = engine::Settings::instance();
        for (const auto& [key, value] : row.strings) store.setString(key, value);
        for (const auto& [key, value] : row.numbers) store.setInt(key, value);
        ASSERT_TRUE(store.flush());
        restart();
        const std::string left = bindings().boundName(GameCommand::Left, Slot::Key);
        if (row.standardKeys)
            EXPECT_EQ(bindings().choices().size(), GameBindings::defaultChoices().size()) << row.what;
        for (const GameBindings::Choice& c : bindings().choices()) {
            EXPECT_FALSE(c.key.empty()) << row.what;
            const unsigned games = GameBindings::gamesOf(c.command);
            EXPECT_EQ(bindings().commandsFor(c.key, games), std::vector<GameCommand>{c.command}) << row.what;
            EXPECT_EQ(bindings().commandsFor(c.pad, games), std::vector<GameCommand>{c.command}) << row.what;
        }
        EXPECT_EQ(left, row.standardKeys      ? "left"
                        : row.strings.empty() ? "left"
                                              : row.strings[0].second)
            << row.what;
        EXPECT_EQ(bindings().timing(), row.timing) << row.what;
        std::filesystem::remove(store.filePath());
        store.reset();
    }
}

}  // namespace
