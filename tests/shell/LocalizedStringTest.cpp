#include "KALocalizedString.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One strings file holding every kind of line the parser must get right.
const char kFile[] =
    "/* Tessel strings */\n"
    "\"start\" = \"Start\";\n"
    "\"two_lines\" = \"Game\\nOver\";\n"
    "\"link\" = \"see http://example.org\";\n"
    "// a comment line\n"
    "\"empty\" = \"\";\n"
    "\"tight\"= \"Tight\";\n"
    "\"quote_inside\" = \"say \"hi\"\";\n"
    "\"blank_before_semicolon\" = \"Text\" ;\n"
    "\"tabbed\"\t=\t\"Tabbed\";\t\n"
    "no equals sign here\n"
    "\"start\" = \"Second start\";\n"
    "\"bt_hexa.png\" = \"bt_hexa_en.png\";\n"
    "\"nul\" = \"\0\0\0\";\n"
    "\"half\" = \"Half\0hidden\";\n"
    "\"last\" = \"Last\";";

struct LookupCase {
    const char* key;
    const char* expected;  // nullptr: the key itself comes back
};

class LocalizedLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    static LocalizedStrings& table() {
        static LocalizedStrings strings([](std::string& text) {
            text.assign(kFile, sizeof kFile - 1);  // the file holds NUL bytes
            return true;
        });
        return strings;
    }
};

TEST_P(LocalizedLookup, ReturnsTheCleanedTextOrTheKey) {
    const LookupCase& c = GetParam();
    // A private copy of the key, so "the same pointer" is meaningful.
    const std::string key = c.key;
    const char* result = table().lookup(key.c_str());
    if (c.expected == nullptr) {
        EXPECT_EQ(result, key.c_str()) << "the very pointer passed in";
    } else {
        EXPECT_STREQ(result, c.expected);
        EXPECT_NE(result, key.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    StringsFile, LocalizedLookup,
    ::testing::Values(LookupCase{"start", "Start"},           // well-formed; first of two entries wins
                      LookupCase{"two_lines", "Game\nOver"},  // "\n" becomes a newline
                      LookupCase{"link", nullptr},            // two slashes: the line is skipped
                      LookupCase{"missing", nullptr},         // not in the file
                      LookupCase{"empty", nullptr},           // empty value
                      LookupCase{"tight", "Tight"},           // no blank before "="
                      LookupCase{"quote_inside", "say \"hi"}, LookupCase{"blank_before_semicolon", "Text\" "},
                      LookupCase{"tabbed", "Tabbed"}, LookupCase{"bt_hexa.png", "bt_hexa_en.png"},
                      // Found by fuzzing: a text of NUL bytes came back as an empty C string.
                      LookupCase{"nul", nullptr}, LookupCase{"half", "Half"}, LookupCase{"last", "Last"}),
    [](const ::testing::TestParamInfo<LookupCase>& info) {
        std::string name = info.param.key;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(LocalizedStrings, TextsStayValidAndTheFileIsReadOnce) {
    int reads = 0;
    LocalizedStrings strings([&reads](std::string& text) {
        ++reads;
        text = kFile;
        return true;
    });
    const char* first = strings.lookup("start");
    for (int i = 0; i < 50; ++i) strings.lookup("missing");
    EXPECT_EQ(strings.lookup("start"), first);
    EXPECT_EQ(reads, 1);
}

TEST(LocalizedStrings, MissingFileReturnsTheKeyAndIsTriedAgain) {
    int reads = 0;
    LocalizedStrings strings([&reads](std::string&) {
        ++reads;
        return false;
    });
    const char* key = "start";
    EXPECT_EQ(strings.lookup(key), key);
    EXPECT_EQ(strings.lookup(key), key);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(strings.size(), 0u);
}

TEST(LocalizedStrings, FirstLookupOfAKeyWithOnlyALaterEntryStillFindsTheFirst) {
    LocalizedStrings strings([](std::string& text) {
        text = "\"a\" = \"first\";\n\"a\" = \"second\";\n";
        return true;
    });
    EXPECT_STREQ(strings.lookup("a"), "first");
}

}  // namespace

namespace {

// The strings files shipped with the game: the rating prompt's four texts exist in both languages
// and none contains the field separator, which would break the message the host splits.
class ShippedStrings : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedStrings, RatingTextsExistAndKeepTheMessageSplittable) {
    const std::string path = std::string(TESSEL_TEST_ASSETS) + "/Localization/" + GetParam();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) GTEST_SKIP() << "no built strings file " << path;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);

    LocalizedStrings strings([&text](std::string& out) {
        out = text;
        return true;
    });
    for (const char* key : {"rate_msg", "btn_rate_later", "btn_rate_now", "btn_rate_cancel"}) {
        const char* value = strings.lookup(key);
        EXPECT_NE(value, key) << key << " has no text in " << GetParam();
        EXPECT_EQ(std::string(value).find("/--/"), std::string::npos) << key;
        EXPECT_EQ(std::string(value).find('"'), std::string::npos) << key << ": stray quote";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedStrings, ::testing::Values("Localized_en", "Localized_kr"));

}  // namespace
