// The state file: exact bytes written, values read back, and a path that is not ours.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/StateFile.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Checks the small file that keeps a scheme name and an index between runs. writeStateFile puts
// this comment line and two keyed lines into the file by way of a ".new" name beside it, and
// readStateFile fills two variables from them. Writing reports its outcome on standard output, so
// the tests capture that line as well as comparing bytes.
const std::string comment = "# This is automatically generated and overwritten by Vaxil\n";

TEST(StateFile, WritesThreeExactLinesAndReportsOk)
{
    struct Case { std::string name; int index; std::string lines; };
    // The index follows two blanks and the name one, so an empty name still leaves a blank after
    // "scheme".
    const Case cases[] = {
        {"Games", -1, "scheme Games\nindex  -1\n"},
        {"My Games", 3, "scheme My Games\nindex  3\n"},
        {"", -1, "scheme \nindex  -1\n"},
    };
    ASSERT_EQ(comment.size(), 59u);
    for (const Case& c : cases) {
        TempDirectory dir;
        const std::string path = dir.file("state");
        CaptureStdout capture;
        capture.start();
        writeStateFile(path, c.name, c.index);
        EXPECT_EQ(capture.stop(), "Writing state file " + path + "...ok.\n");
        EXPECT_EQ(readFile(path), comment + c.lines) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    }
}

TEST(StateFile, ReadsWhatTheLinesSay)
{
    struct Case { std::string content; std::string name; int index; };
    // An index line without a value gives -1, the same as no index, but "abc" gives 0 because it
    // has a value with no leading digits. "12abc" stops at 12, and numbers too large for an int
    // end at its limits.
    const Case cases[] = {
        {comment + "scheme My Games\nindex  3\n", "My Games", 3},
        {"scheme Games\nindex 7\n", "Games", 7},
        {"scheme Games\nindex\n", "Games", -1},
        {"scheme Games\nindex \n", "Games", -1},
        {"scheme Games\nindex abc\n", "Games", 0},
        {"index  12abc\n", "", 12},
        {"index  -1\n", "", -1},
        {"index 99999999999\n", "", 2147483647},
        {"index -99999999999\n", "", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        writeFile(dir.file("state"), c.content);
        // Starting from values that no case expects shows that both variables are set even when
        // the file lacks their line.
        std::string name = "stale";
        int index = 42;
        readStateFile(dir.file("state"), name, index);
        EXPECT_EQ(name, c.name) << c.content;
        EXPECT_EQ(index, c.index) << c.content;
    }
}

TEST(StateFile, WrittenNameWithBlanksReadsBackWhole)
{
    TempDirectory dir;
    // The two inner blanks and the one at the end belong to the name, so reading must neither trim
    // nor join them.
    writeStateFile(dir.file("state"), "My  Games ", 5);
    std::string name;
    int index = 0;
    readStateFile(dir.file("state"), name, index);
    EXPECT_EQ(name, "My  Games ");
    EXPECT_EQ(index, 5);
}

TEST(StateFile, MissingFileReadsAsNothing)
{
    TempDirectory dir;
    std::string name = "stale";
    int index = 42;
    CaptureStdout capture;
    capture.start();
    readStateFile(dir.file("state"), name, index);
    EXPECT_EQ(capture.stop(), "Reading dictionary " + dir.file("state") + "... not found.\n");
    // A missing file resets both variables to their empty values instead of leaving the caller's
    // old ones.
    EXPECT_EQ(name, "");
    EXPECT_EQ(index, -1);
}

TEST(StateFile, WritingIntoMissingDirectoryFails)
{
    TempDirectory dir;
    const std::string path = dir.file("missing/state");
    CaptureStdout capture;
    capture.start();
    writeStateFile(path, "Games", -1);
    // The test takes no result from writeStateFile, so the printed line is what shows the failure.
    EXPECT_EQ(capture.stop(), "Writing state file " + path + "...failed.\n");
}

// Whatever stands at the path or at the name beside it is replaced, never followed.
TEST(StateFile, PlantedLinksAreReplacedNotFollowed)
{
    TempDirectory dir;
    writeFile(dir.file("victim"), "precious");
    writeFile(dir.file("other"), "also precious");
    ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file("state").c_str()), 0);
    // The two links lead to different files, so a failure shows which name was followed.
    ASSERT_EQ(symlink(dir.file("other").c_str(), dir.file("state.new").c_str()), 0);
    writeStateFile(dir.file("state"), "Games", 2);
    EXPECT_EQ(readFile(dir.file("victim")), "precious");
    EXPECT_EQ(readFile(dir.file("other")), "also precious");
    EXPECT_TRUE(isRegularFile(dir.file("state")));
    EXPECT_EQ(readFile(dir.file("state")), comment + "scheme Games\nindex  2\n");
}

// A file cannot be renamed over a directory or written where one stands. Both directories have
// something in them, so removing them must take their contents too.
TEST(StateFile, DirectoriesAtBothNamesAreRemovedBeforeWriting)
{
    TempDirectory dir;
    dir.write("state/inside", "x");
    dir.makeDirectory("state.new/deeper");
    CaptureStdout capture;
    capture.start();
    writeStateFile(dir.file("state"), "Games", 2);
    EXPECT_EQ(capture.stop(), "Writing state file " + dir.file("state") + "...ok.\n");
    EXPECT_EQ(readFile(dir.file("state")), comment + "scheme Games\nindex  2\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("state.new")));
}

}
