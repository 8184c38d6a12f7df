// The desktop command line as a table: accepted forms, defaults from the environment, refusals.
#include <gtest/gtest.h>

#include <map>

#include "CommandLine.h"

namespace {

using desktop::parseCommandLine;
using desktop::RendererPreference;

// The lambda keeps its own copy of the map, so the lookup stays valid after the argument is gone.
// An absent name gives nullopt, which differs from a variable set to an empty string. Tests never
// read the real environment through it.
desktop::EnvLookup env(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Only a piece of the message is compared, so a row pins the option or value at issue and leaves
// the rest of the wording free.
struct Refusal {
    std::vector<std::string> args;
    const char* errorPart;  // a piece of the one-line reason
};

class CommandLineRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusal, BadInputIsRefusedWithAOneLineReason) {
    // HOME is present so that a default data directory can be formed, leaving the arguments as the
    // cause of the refusal.
    auto r = parseCommandLine(GetParam().args, env({{"HOME", "/home/p"}}));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
    // This must hold even when the argument itself contains a line break; the last two rows of the
    // table expect it written out as \x0a.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Many rows sit just outside an accepted range: action:101, brick:151 and the seed 4294967296,
// which is one more than 32 unsigned bits can hold. Others show that a number must use up its
// whole text (12x), that the window separator is a lower-case x, and that an empty value is
// refused as well as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefusal,
    ::testing::Values(Refusal{{"--bogus"}, "unknown option --bogus"}, Refusal{{"-x"}, "unknown option -x"},
                      Refusal{{"stray"}, "unexpected argument stray"},
                      Refusal{{"--frames"}, "--frames needs a value"}, Refusal{{"--frames", "0"}, "--frames"},
                      Refusal{{"--frames", "-5"}, "--frames"}, Refusal{{"--frames", "12x"}, "--frames"},
                      Refusal{{"--window", "640"}, "--window"}, Refusal{{"--window", "0x960"}, "--window"},
                      Refusal{{"--window", "640x"}, "--window"}, Refusal{{"--window", "640X960"}, "--window"},
                      Refusal{{"--screenshot-at", "12"}, "--screenshot-at"},
                      Refusal{{"--screenshot-at", "0:a.png"}, "--screenshot-at"},
                      Refusal{{"--screenshot-at", "5:"}, "--screenshot-at"},
                      Refusal{{"--start", "credits"}, "unknown screen \"credits\""},
                      Refusal{{"--start", "action:0"}, "unknown screen"},
                      Refusal{{"--start", "action:101"}, "unknown screen"},
                      Refusal{{"--start", "brick:151"}, "unknown screen"},
                      Refusal{{"--start", "brick:"}, "unknown screen"},
                      Refusal{{"--seed", "4294967296"}, "--seed"}, Refusal{{"--seed", "-1"}, "--seed"},
                      Refusal{{"--lang", "fr"}, "--lang"}, Refusal{{"--promo-url", "ftp://x"}, "--promo-url"},
                      Refusal{{"--promo-url", "file:///etc/passwd"}, "--promo-url"},
                      Refusal{{"--renderer", "vulkan"}, "--renderer wants auto, gl, gpu or software"},
                      Refusal{{"--renderer", ""}, "--renderer"},
                      Refusal{{"--headless=yes"}, "takes no value"}, Refusal{{"--data-dir", ""}, "non-empty"},
                      // Found by fuzzing: an argument holding a line break made a two-line reason.
                      Refusal{{"--s\nr--screens"}, "unknown option --s\\x0ar--screens"},
                      Refusal{{"--window", "1x\n2"}, "got \"1x\\x0a2\""}));

// Values come either as the next argument or after an equals sign, and the two forms are mixed in
// one call. Only --screenshot-at appears in both here, which also shows that it collects entries
// where other options hold a single value.
TEST(CommandLine, EveryOptionIsReadInBothForms) {
    auto r = parseCommandLine({"--data-dir",
                               "/tmp/d",
                               "--assets=/tmp/a",
                               "--window",
                               "320x480",
                               "--headless",
                               "--frames=120",
                               "--screenshot",
                               "out.png",
                               "--screenshot-at",
                               "10:ten.png",
                               "--screenshot-at=20:dir/with:colon.png",
                               "--input",
                               "in.txt",
                               "--start",
                               "brick:150",
                               "--seed",
                               "4294967295",
                               "--lang",
                               "ko",
                               "--offline",
                               "--promo-url",
                               "http://127.0.0.1:8080/promo",
                               "--renderer",
                               "software"},
                              env({}));
    // A refusal ends the test here, with the reason printed, before any option is compared.
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.windowWidth, 320);
    EXPECT_EQ(o.windowHeight, 480);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    // The size is asserted first because the next lines index both entries.
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    EXPECT_EQ(o.screenshotsAt[0].frame, 10);
    // Only the first colon divides frame from path: 20:dir/with:colon.png is frame 20 and keeps
    // its second colon in the path.
    EXPECT_EQ(o.screenshotsAt[1].path, "dir/with:colon.png");
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.start, "brick:150");
    // The largest accepted seed; the refusal table holds the next number up.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.language, "ko");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.promoUrl, "http://127.0.0.1:8080/promo");
    EXPECT_EQ(o.renderer, RendererPreference::Software);
    EXPECT_FALSE(o.help);

    // Leaving the option out gives the same preference as naming auto. These calls look only at
    // the renderer and don't check ok, as the environment is empty and no data directory is given.
    EXPECT_EQ(parseCommandLine({}, env({})).options.renderer, RendererPreference::Auto);
    EXPECT_EQ(parseCommandLine({"--renderer=gpu"}, env({})).options.renderer, RendererPreference::Gpu);
    EXPECT_EQ(parseCommandLine({"--renderer", "gl"}, env({})).options.renderer, RendererPreference::Gl);
    EXPECT_EQ(parseCommandLine({"--renderer", "auto"}, env({})).options.renderer, RendererPreference::Auto);
}

// Each row pairs a whole environment with the data directory and language it must lead to when no
// arguments are given.
struct DefaultCase {
    std::map<std::string, std::string> vars;
    const char* dataDir;
    const char* language;
};

class CommandLineDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(CommandLineDefaults, DataDirAndLanguageFollowTheEnvironment) {
    auto r = parseCommandLine({}, env(GetParam().vars));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.options.dataDir, GetParam().dataDir);
    EXPECT_EQ(r.options.language, GetParam().language);
    EXPECT_EQ(r.options.start, "intro");
    // Zero stands for no frame count given. It can't be confused with a request, since --frames 0
    // is refused.
    EXPECT_EQ(r.options.frames, 0);
    // The seed is optional rather than zero by default, so an absent seed can be told from a given
    // one.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.offline);
}

// An absolute XDG_DATA_HOME wins and gets /tessel appended; otherwise the path is built under
// HOME. For the language, LC_ALL and LC_MESSAGES each override LANG, so ko_KR in LANG with en_US
// in LC_ALL gives en. With none of them set the language is en. The encoding suffix makes no
// difference: ko_KR and ko_KR.UTF-8 both give ko.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineDefaults,
    ::testing::Values(
        DefaultCase{{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/tessel", "en"},
        DefaultCase{{{"HOME", "/home/p"}}, "/home/p/.local/share/tessel", "en"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        DefaultCase{{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/tessel", "en"},
        DefaultCase{{{"HOME", "/h"}, {"LANG", "ko_KR.UTF-8"}}, "/h/.local/share/tessel", "ko"},
        DefaultCase{{{"HOME", "/h"}, {"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}},
                    "/h/.local/share/tessel",
                    "en"},
        DefaultCase{
            {{"HOME", "/h"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "C"}}, "/h/.local/share/tessel", "ko"}));

// Help is accepted with an empty environment, so asking for it needs neither HOME nor a data
// directory.
TEST(CommandLine, HelpAndRepeatedOptions) {
    auto r = parseCommandLine({"--help"}, env({}));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.options.help);
    // This list is kept by hand: a new option is only checked against the usage text once it is
    // added here. The search is for a substring, so it shows that the name occurs, not how it is
    // described.
    for (const char* option :
         {"--data-dir", "--assets", "--window", "--headless", "--frames", "--screenshot-at", "--input",
          "--start", "--seed", "--lang", "--offline", "--promo-url", "--renderer", "--help"})
        EXPECT_NE(desktop::usageText().find(option), std::string::npos) << option;
    // A repeated option is no error; the later value replaces the earlier one.
    auto last = parseCommandLine({"--start", "menu", "--start", "hexa"}, env({}));
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(last.options.start, "hexa");
}

// The numbered screens are tried at both ends of their ranges, 1 to 100 for action and 1 to 150
// for brick.
TEST(CommandLine, KnownScreenNames) {
    for (const char* name : {"intro", "menu", "options", "help", "classic", "action-select", "action:1",
                             "action:100", "hexa", "brick-select", "brick:1", "brick:150", "1010"})
        EXPECT_TRUE(desktop::isKnownScreenName(name)) << name;
    // The whole name must match, with case and spaces counting, so "Menu" and "1010 " fail. After
    // the colon only digits will do: a sign, a trailing letter or nothing at all is refused.
    for (const char* name : {"", "Menu", "action", "action:", "action:01x", "brick:-1", "1010 ", "action:+5"})
        EXPECT_FALSE(desktop::isKnownScreenName(name)) << name;
}

}  // namespace
