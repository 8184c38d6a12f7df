// Property lists against Python's plistlib as the independent reader and writer.
#include "Harness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Runs /usr/bin/python3 with `script` and the given arguments; returns its standard output.
std::string runPython(const std::string& script, const std::string& dir, const std::string& args = "") {
    std::string path = dir + "/check.py";
    std::ofstream(path) << script;
    // Error output is merged in, so a Python traceback lands in the returned text and shows up in
    // the failed comparison.
    std::string cmd = "/usr/bin/python3 " + path + " " + args + " 2>&1";
    // pclose as the deleter closes the pipe and waits for Python on every way out. If popen()
    // fails the result is an empty string, which no caller accepts.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buf;
    while (pipe && fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    return out;
}

// What both sides should see, as plistlib builds it.
const char* kExpected = R"PY(
expected = {
    "name": "Tessel & <friends>",
    "korean": "\ud14c\uc2a4\ud2b8",
    "blank": "  ",
    "count": 42,
    "negative": -7,
    "big": 9007199254740993,
    "ratio": 0.1,
    "whole": 2.0,
    "yes": True,
    "no": False,
    "stage - 01": {"Grade": "2", "BestTime": "30.000000", "nested": {"deep": [1, "two", 3.5, {"x": "y"}]}},
    "list": ["a", "b", [], {}],
    "empty": "",
}
)PY";

// The dictionary built here has to match kExpected entry by entry, types included; a new entry
// must be added on both sides.
TEST(PropertyList, WhatWeWritePlistlibReadsBackIdentically) {
    harness::Harness h;
    Dictionary* d = Dictionary::create();
    d->setString("Tessel & <friends>", "name");
    d->setString("\xed\x85\x8c\xec\x8a\xa4\xed\x8a\xb8", "korean");
    d->setString("  ", "blank");
    d->setInt(42, "count");
    d->setInt(-7, "negative");
    // 2^53 + 1, the first whole number a double cannot hold: passing through one would turn it
    // into ...992.
    d->setInt(9007199254740993LL, "big");
    d->setDouble(0.1, "ratio");
    // Has to be written as a real. Python holds 2.0 == 2 and True == 1 for equal, so the script
    // pairs each value with its type name before comparing.
    d->setDouble(2.0, "whole");
    d->setBool(true, "yes");
    d->setBool(false, "no");
    Dictionary* stage = Dictionary::create();
    stage->setString("2", "Grade");
    stage->setString("30.000000", "BestTime");
    Dictionary* nested = Dictionary::create();
    Array* deep = Array::create();
    deep->addObject(Number::createInt(1));
    deep->addObject(String::create("two"));
    deep->addObject(Number::createReal(3.5));
    Dictionary* xy = Dictionary::create();
    xy->setString("y", "x");
    deep->addObject(xy);
    nested->setObject(deep, "deep");
    stage->setObject(nested, "nested");
    d->setObject(stage, "stage - 01");
    Array* list = Array::create();
    list->addObject(String::create("a"));
    list->addObject(String::create("b"));
    list->addObject(Array::create());
    list->addObject(Dictionary::create());
    d->setObject(list, "list");
    d->setString("", "empty");
    std::string file = h.writableDir() + "/ours.plist";
    ASSERT_TRUE(PropertyList::write(d, file));
    std::string out = runPython(std::string("import plistlib, sys\n") + kExpected + R"PY(
with open(sys.argv[1], "rb") as f:
    got = plistlib.load(f)
def typed(v):
    if isinstance(v, dict): return {k: typed(x) for k, x in v.items()}
    if isinstance(v, list): return [typed(x) for x in v]
    return (type(v).__name__, v)
print("SAME" if typed(got) == typed(expected) else "DIFFERENT %r" % (got,))
)PY",
                                h.writableDir(), file);
    EXPECT_EQ(out, "SAME\n");
}

// Found by fuzzing: a carriage return was written raw and read back as a line feed (by us and by
// plistlib alike), so a string did not survive its own write.
TEST(PropertyList, CarriageReturnsSurviveAWriteAndARead) {
    harness::Harness h;
    // Has CR LF, a lone CR and a lone LF. XML readers turn the first two into LF unless the CR is
    // written as a character reference.
    const std::string text = "one\r\ntwo\rthree\n";
    Dictionary* d = Dictionary::create();
    d->setString(text, "text");
    const std::string file = h.writableDir() + "/cr.plist";
    ASSERT_TRUE(PropertyList::write(d, file));
    // Reading with our own code alone would not show a fault shared by our reader and writer, so
    // plistlib reads the same file below.
    EXPECT_EQ(PropertyList::readDictionary(file)->stringForKey("text"), text);
    EXPECT_EQ(runPython("import plistlib, sys\nwith open(sys.argv[1], 'rb') as f:\n"
                        "    print(repr(plistlib.load(f)['text']))\n",
                        h.writableDir(), file),
              "'one\\r\\ntwo\\rthree\\n'\n");
}

// A hand-edited player name with control characters was written back as it was, and plistlib
// (like every XML reader) then refused the whole file. Only characters XML allows are written:
// every other byte, and every byte of invalid UTF-8, becomes U+FFFD; tab, line feed and valid
// UTF-8 (up to four bytes) stay.
TEST(PropertyList, OnlyCharactersXmlAllowsAreWritten) {
    harness::Harness h;
    using namespace std::string_view_literals;
    struct Case {
        std::string_view written;
        const char* read;  // as plistlib reads it, in Python's ascii()
    };
    const Case cases[] = {
        {"Eve\x01\x1b[31m", "'Eve\\ufffd\\ufffd[31m'"},
        {"tab\tline\nend", "'tab\\tline\\nend'"},
        {"nul\0byte"sv, "'nul\\ufffdbyte'"},
        {"del\x7f", "'del\\x7f'"},  // allowed in XML 1.0
        {"\xed\x85\x8c\xf0\x9f\x8e\xae", "'\\ud14c\\U0001f3ae'"},
        {"cut\xe2\x82", "'cut\\ufffd\\ufffd'"},
        {"stray\x80\xbf", "'stray\\ufffd\\ufffd'"},
        {"overlong\xc0\xaf", "'overlong\\ufffd\\ufffd'"},
        {"surrogate\xed\xa0\x80", "'surrogate\\ufffd\\ufffd\\ufffd'"},
        {"beyond\xf4\x90\x80\x80", "'beyond\\ufffd\\ufffd\\ufffd\\ufffd'"},
        {"nonchar\xef\xbf\xbe", "'nonchar\\ufffd'"},
        {"c1\xc2\x9b", "'c1\\x9b'"},  // allowed in XML 1.0
    };
    for (const Case& c : cases) {
        Dictionary* d = Dictionary::create();
        d->setString(c.written, "Player");
        d->setString("x", "key " + std::string(c.written));
        const std::string file = h.writableDir() + "/names.plist";
        ASSERT_TRUE(PropertyList::write(d, file));
        EXPECT_EQ(runPython("import plistlib, sys\nwith open(sys.argv[1], 'rb') as f:\n"
                            "    root = plistlib.load(f)\n"
                            "print(ascii(root['Player']))\n"
                            "print(ascii([k for k in root if k != 'Player'][0][4:]))\n",
                            h.writableDir(), file),
                  std::string(c.read) + "\n" + c.read + "\n")
            << c.read;
        // We read back what plistlib reads.
        bool ok = false;
        Dictionary* back = PropertyList::readDictionary(file, &ok);
        EXPECT_TRUE(ok) << c.read;
        EXPECT_EQ(back->count(), 2u) << c.read;
    }
}

// Found by fuzzing once the writer replaced invalid UTF-8: two keys that differ only in invalid
// bytes were read as two and written as one key twice. The reader keeps what the writer would
// write, so a file read and written comes back the same.
TEST(PropertyList, InvalidUtf8ReadsAsItIsWritten) {
    harness::Harness h;
    const std::string xml =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>\xfd\xfftab</key><string>one\x80</string><key>\xff\xfftab</key><string>two</string>"
        "</dict></plist>";
    Dictionary* first = PropertyList::parseDictionary(xml);
    EXPECT_EQ(first->count(), 1u);
    EXPECT_EQ(first->stringForKey("\xEF\xBF\xBD\xEF\xBF\xBDtab"), "two");
    const std::string once = PropertyList::serialize(first);
    EXPECT_EQ(PropertyList::serialize(PropertyList::parseDictionary(once)), once);
}

TEST(PropertyList, WhatPlistlibWritesWeRead) {
    harness::Harness h;
    std::string file = h.writableDir() + "/theirs.plist";
    // The same expected data plus a date and a binary blob, two kinds of value that our reader
    // drops.
    std::string out = runPython(std::string("import plistlib, sys, datetime\n") + kExpected + R"PY(
data = dict(expected)
data["when"] = datetime.datetime(2020, 1, 2, 3, 4, 5)
data["blob"] = b"\x00\x01"
with open(sys.argv[1], "wb") as f:
    plistlib.dump(data, f)
print("OK")
)PY",
                                h.writableDir(), file);
    ASSERT_EQ(out, "OK\n");
    Dictionary* d = PropertyList::readDictionary(file);
    EXPECT_EQ(d->stringForKey("name"), "Tessel & <friends>");
    EXPECT_EQ(d->stringForKey("korean"), "\xed\x85\x8c\xec\x8a\xa4\xed\x8a\xb8");
    EXPECT_EQ(d->stringForKey("blank"), "  ");
    EXPECT_EQ(d->intForKey("count"), 42);
    EXPECT_EQ(d->intForKey("negative"), -7);
    ASSERT_NE(d->objectForKeyAs<Number>("big"), nullptr);
    // Read as 64 bits, since 2^53 + 1 fits neither an int nor a double.
    EXPECT_EQ(d->objectForKeyAs<Number>("big")->int64Value(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(d->doubleForKey("ratio"), 0.1);
    EXPECT_EQ(d->objectForKeyAs<Number>("whole")->kind(), Number::Kind::Real);
    EXPECT_TRUE(d->boolForKey("yes"));
    // The fallback is true, so the false can only come from the file.
    EXPECT_FALSE(d->boolForKey("no", true));
    Dictionary* stage = d->dictionaryForKey("stage - 01");
    ASSERT_NE(stage, nullptr);
    // Grade and BestTime are strings in the file; the number getters convert them.
    EXPECT_EQ(stage->intForKey("Grade"), 2);
    EXPECT_FLOAT_EQ(stage->floatForKey("BestTime"), 30);
    Array* deep = stage->dictionaryForKey("nested")->arrayForKey("deep");
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(deep->count(), 4u);
    EXPECT_EQ(stringFromObject(deep->objectAtIndex(1)), "two");
    EXPECT_EQ(deep->objectAtIndexAs<Dictionary>(3)->stringForKey("x"), "y");
    EXPECT_EQ(d->arrayForKey("list")->count(), 4u);
    // An empty string that is present counts as a value and does not give way to the fallback.
    EXPECT_EQ(d->stringForKey("empty", "fallback"), "");
    EXPECT_FALSE(d->hasKey("when"));  // dates and data are skipped
    EXPECT_FALSE(d->hasKey("blob"));

    // Written back, it is what plistlib wrote (without the skipped values).
    std::string back = h.writableDir() + "/back.plist";
    ASSERT_TRUE(PropertyList::write(d, back));
    // Equality alone would let an integer pass for a boolean or a real, so the types of the
    // top-level values are compared too. The date and the blob must be gone, or the dictionaries
    // would differ.
    out = runPython(std::string("import plistlib, sys\n") + kExpected + R"PY(
with open(sys.argv[1], "rb") as f:
    got = plistlib.load(f)
print("SAME" if got == expected and [type(got[k]) for k in expected] == [type(v) for v in expected.values()] else "DIFFERENT %r" % (got,))
)PY",
                    h.writableDir(), back);
    EXPECT_EQ(out, "SAME\n");
}

// A caller gets a usable, empty dictionary in each of these cases and never null; the log line is
// what tells a damaged file from one that has no entries.
TEST(PropertyList, BadFilesReadAsAnEmptyDictionaryWithALogLine) {
    harness::Harness h;
    const std::string full =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b</string>"
        "<key>c</key><integer>3</integer></dict></plist>";
    struct Case {
        const char* what;
        std::string content;
        bool create;
    };
    // In the last row the 9 bytes removed are "</plist>" and the ">" of "</dict>". Both entries
    // are complete by then and still must not be returned: a file is read whole or not at all.
    const Case cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"not xml", "this is not a property list \x01\x02", true},
        {"xml but not a plist", "<html><body>hi</body></html>", true},
        {"an array, not a dictionary", "<plist><array><string>x</string></array></plist>", true},
        {"truncated", full.substr(0, full.size() / 2), true},
        {"truncated just before the end", full.substr(0, full.size() - 9), true},
    };
    for (const Case& c : cases) {
        std::string file = h.writableDir() + "/bad.plist";
        // Removes the previous row's file, so that a row that creates none really finds none.
        std::filesystem::remove(file);
        if (c.create) std::ofstream(file, std::ios::binary) << c.content;
        h.clearLog();
        Dictionary* d = PropertyList::readDictionary(file);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->count(), 0u) << c.what;
        EXPECT_TRUE(h.logContains("E/engine: ")) << c.what;
    }
    // The uncut text reads well, so the two truncated rows fail because of the cut and not because
    // of the text.
    std::ofstream(h.writableDir() + "/good.plist") << full;
    EXPECT_EQ(PropertyList::readDictionary(h.writableDir() + "/good.plist")->intForKey("c"), 3);
    // Integers read as plistlib reads them: decimal (leading zeros too) or 0x hexadecimal.
    Dictionary* ints = PropertyList::parseDictionary(
        "<plist><dict><key>a</key><integer>010</integer><key>b</key><integer>0x1F</integer>"
        "<key>c</key><integer>-42</integer></dict></plist>");
    // A leading zero does not mean octal, which would give 8.
    EXPECT_EQ(ints->intForKey("a"), 10);
    EXPECT_EQ(ints->intForKey("b"), 31);
    EXPECT_EQ(ints->intForKey("c"), -42);
}

// A save replaces the file in one step: a reader sees the old content or the new, and a failed
// save leaves the old.
TEST(PropertyList, WritesAreAtomic) {
    harness::Harness h;
    std::string file = h.writableDir() + "/records.plist";
    Dictionary* d = Dictionary::create();
    d->setString("1", "v");
    ASSERT_TRUE(PropertyList::write(d, file));
    d->setString("2", "v");
    // The relative name has to reach the same file as the full one, as the read below by full name
    // shows.
    ASSERT_TRUE(PropertyList::write(d, "records.plist"));  // relative: the writable directory
    EXPECT_EQ(PropertyList::readDictionary(file)->stringForKey("v"), "2");
    // No temporary file is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(h.writableDir())) {
        (void)e;
        ++entries;
    }
    // Just records.plist after two writes. The count comes before "locked" is created, which would
    // be a second entry.
    EXPECT_EQ(entries, 1);
    // A write that cannot happen leaves the old file whole and says so.
    std::string sub = h.writableDir() + "/locked";
    std::filesystem::create_directory(sub);
    ASSERT_TRUE(PropertyList::write(d, sub + "/x.plist"));
    // Files inside can still be read, but no entry can be added or replaced, so the save cannot
    // put its new file in place.
    std::filesystem::permissions(sub,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    d->setString("3", "v");
    bool wrote = PropertyList::write(d, sub + "/x.plist");
    // Given back before any check, so that whatever follows can use and remove the directory
    // again.
    std::filesystem::permissions(sub, std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {  // root ignores directory permissions
        EXPECT_FALSE(wrote);
        EXPECT_TRUE(h.logContains("cannot"));
        // The value from before the lock; the 3 set in memory never reached the file.
        EXPECT_EQ(PropertyList::readDictionary(sub + "/x.plist")->stringForKey("v"), "2");
    }
    // Missing parent directories make a write fail; it does not create them.
    EXPECT_FALSE(PropertyList::write(d, h.writableDir() + "/no/such/dir/x.plist"));
    EXPECT_EQ(PropertyList::readDictionary(file)->stringForKey("v"), "2");
}

}  // namespace
