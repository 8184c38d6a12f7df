// File utilities: resolution under the asset root, refusing escapes, reads and writes.
#include "Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct Tree {
    harness::Harness h;
    std::string root;
    Tree() {
        root = h.writableDir() + "/assets";
        std::filesystem::create_directories(root + "/Images");
        std::ofstream(root + "/Images/a.txt") << "hello";
        std::ofstream(h.writableDir() + "/secret.txt") << "outside";
        FileUtils::instance().setAssetRoot(root);
    }
};

TEST(Files, RelativeNamesResolveUnderTheAssetRoot) {
    Tree t;
    auto& f = FileUtils::instance();
    EXPECT_EQ(f.fullPathForFilename("Images/a.txt"), t.root + "/Images/a.txt");
    EXPECT_TRUE(f.isFileExist("Images/a.txt"));
    EXPECT_FALSE(f.isFileExist("Images"));  // a directory is not a file
    EXPECT_EQ(f.getStringFromFile("Images/a.txt"), "hello");
    EXPECT_EQ(f.getStringFromFile("Images/../Images/./a.txt"), "hello");
    std::string abs = t.h.writableDir() + "/secret.txt";
    EXPECT_EQ(f.fullPathForFilename(abs), abs);  // absolute names pass through
    EXPECT_EQ(f.getStringFromFile(abs), "outside");
}

TEST(Files, RelativeNamesCannotClimbOutOfTheAssetRoot) {
    Tree t;
    auto& f = FileUtils::instance();
    for (const char* name :
         {"../secret.txt", "Images/../../secret.txt", "Images/../Images/../../secret.txt"}) {
        t.h.clearLog();
        EXPECT_EQ(f.fullPathForFilename(name), "") << name;
        EXPECT_TRUE(f.getFileData(name).empty()) << name;
        EXPECT_FALSE(f.isFileExist(name)) << name;
        EXPECT_TRUE(t.h.logContains("outside the asset tree")) << name;
    }
}

TEST(Files, MissingFilesGiveEmptyDataAndALogLine) {
    Tree t;
    EXPECT_TRUE(FileUtils::instance().getFileData("Images/none.png").empty());
    EXPECT_TRUE(t.h.logContains("E/engine: cannot open file"));
    EXPECT_TRUE(FileUtils::instance().getFileData("Images").empty());  // a directory
}

TEST(Files, TheWritableDirectoryIsCreatedWhenSet) {
    Tree t;
    std::string dir = t.h.writableDir() + "/deep/er/data";
    FileUtils::instance().setWritablePath(dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(FileUtils::instance().getWritablePath(), dir + "/");
    ASSERT_TRUE(FileUtils::instance().writeFileAtomically("x.bin", std::string_view("\0\1\2", 3)));
    EXPECT_EQ(std::filesystem::file_size(dir + "/x.bin"), 3u);
    EXPECT_TRUE(FileUtils::instance().removeFile("x.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.bin"));
}

// A relative writable directory (a desktop --data-dir given as "d1") is fixed to the working
// directory at once: a caller that writes by the full name getWritablePath() + name must not get
// the directory prefixed a second time ("d1/d1/settings.plist", which does not exist).
TEST(Files, ARelativeWritableDirectoryIsMadeAbsolute) {
    Tree t;
    auto before = std::filesystem::current_path();
    std::filesystem::current_path(t.h.writableDir());
    FileUtils::instance().setWritablePath("rel");
    std::string dir = FileUtils::instance().getWritablePath();
    std::filesystem::current_path(before);
    EXPECT_EQ(dir, t.h.writableDir() + "/rel/");
    ASSERT_TRUE(FileUtils::instance().writeFileAtomically(dir + "full.bin", std::string_view("ab", 2)));
    EXPECT_EQ(std::filesystem::file_size(t.h.writableDir() + "/rel/full.bin"), 2u);
}

}  // namespace
