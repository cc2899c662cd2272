// The path functions: extension and directory rules, existence tests.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "catalogue/PathFunctions.h"
#include "TempTree.h"

TEST(PathFunctions, StripExtensionUsesTheLastDotOfTheWholePath)
{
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
    TempTree tree;
    tree.directory("dir");
    tree.file("file");
    tree.link("dir", "linkToDir");
    tree.link("missing", "broken");
    mkfifo(tree.path("fifo").c_str(), 0644);

    EXPECT_TRUE(isDirectory(tree.path("dir")));
    EXPECT_TRUE(isDirectory(tree.path("linkToDir")));
    EXPECT_FALSE(isDirectory(tree.path("file")));
    EXPECT_FALSE(isDirectory(tree.path("broken")));
    EXPECT_FALSE(isDirectory(tree.path("fifo")));
    EXPECT_FALSE(isDirectory(tree.path("nothing")));

    EXPECT_TRUE(fileExists(tree.path("file")));
    EXPECT_TRUE(fileExists(tree.path("dir")));
    EXPECT_TRUE(fileExists(tree.path("fifo")));
    EXPECT_FALSE(fileExists(tree.path("broken")));
    EXPECT_FALSE(fileExists(tree.path("nothing")));
}
