// The path functions: extension and directory rules, existence tests.
#include <gtest/gtest.h>


#include "catalogue/PathFunctions.h"
#include "support/TempDirectory.h"

// Checks two functions that work on the text of a path against tables of examples, and two that
// ask the file system against a temporary tree with links and a fifo.
TEST(PathFunctions, StripExtensionUsesTheLastDotOfTheWholePath)
{
    // The dot is searched for in the whole path: old.games/readme is cut inside its directory
    // name, and .config loses its whole name but keeps the slash.
    const struct { const char* path; const char* stripped; } cases[] = {
        {"/mnt/sd/a.gpe", "/mnt/sd/a"},
        {"/mnt/sd/noext", "/mnt/sd/noext"},
        {"/mnt/sd/old.games/readme", "/mnt/sd/old"},
        {"/mnt/sd/.config", "/mnt/sd/"},
        {"/mnt/sd/x.tar.gz", "/mnt/sd/x.tar"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.stripped, stripExtension(c.path)) << c.path;
}

TEST(PathFunctions, DirectoryOfCutsAtTheLastSlashOrBackslash)
{
    // A path without a separator and one directly below the root both give an empty text, so
    // callers cannot tell them apart by the result.
    const struct { const char* path; const char* directory; } cases[] = {
        {"/mnt/sd/app.gpe", "/mnt/sd"},
        {"/app.gpe", ""},
        {"app.gpe", ""},
        {"dir/", "dir"},
        {"a\\b/c\\app.gpe", "a\\b/c"},
        {"/mnt/sd/a b/it's.gpe", "/mnt/sd/a b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.directory, directoryOf(c.path)) << c.path;
}

TEST(PathFunctions, DirectoryAndExistenceFollowLinks)
{
    TempDirectory tree;
    tree.makeDirectory("dir");
    tree.write("file");
    tree.makeLink("dir", "linkToDir");
    // The link itself exists, but its target does not; both functions answer for the target.
    tree.makeLink("missing", "broken");
    tree.makeFifo("fifo");

    EXPECT_TRUE(isDirectory(tree.file("dir")));
    EXPECT_TRUE(isDirectory(tree.file("linkToDir")));
    EXPECT_FALSE(isDirectory(tree.file("file")));
    EXPECT_FALSE(isDirectory(tree.file("broken")));
    EXPECT_FALSE(isDirectory(tree.file("fifo")));
    EXPECT_FALSE(isDirectory(tree.file("nothing")));

    EXPECT_TRUE(fileExists(tree.file("file")));
    EXPECT_TRUE(fileExists(tree.file("dir")));
    EXPECT_TRUE(fileExists(tree.file("fifo")));
    EXPECT_FALSE(fileExists(tree.file("broken")));
    EXPECT_FALSE(fileExists(tree.file("nothing")));
}
