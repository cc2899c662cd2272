// The card walk: what becomes an entry, icon paths, links, deep trees.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "catalogue/CardScan.h"
#include "support/TempDirectory.h"

namespace {

// Path -> entry, failing on a path listed twice.
std::map<std::string, FileEntry> byPath(const std::vector<FileEntry>& files)
{
    std::map<std::string, FileEntry> found;
    // A map alone would swallow a repeated path and hide it from the size checks of the tests. The
    // expectation reports it, keeps the first entry and lets the loop go on.
    for (const FileEntry& entry : files)
        EXPECT_TRUE(found.insert({entry.path, entry}).second) << "listed twice: " << entry.path;
    return found;
}

// Lowers the limit of open files for the life of the object.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_NOFILE, &saved);
        struct rlimit lowered = saved;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &saved); }

private:
    struct rlimit saved;
};

}

TEST(CardScan, EveryNonDirectoryBecomesAnEntryWithItsIconPath)
{
    TempDirectory card;
    // The second column is the expected icon, or empty when no such picture exists on the card.
    // The ending is cut at the last dot of the whole path, even one in a directory name:
    // "old.games/readme" looks for "old.png". A name without a dot gets ".png" added, and
    // ".config" is cut down to ".png".
    const struct { const char* file; const char* icon; } cases[] = {
        {"a.gpe", "a.png"},
        {"a.png", "a.png"},
        {"b.gpe", ""},
        {"readme", "readme.png"},
        {"readme.png", "readme.png"},
        {"old.games/readme", "old.png"},
        {"old.png", "old.png"},
        {".config", ".png"},
        {".png", ".png"},
        {"x.tar.gz", "x.tar.png"},
        {"x.tar.png", "x.tar.png"},
        {"deep/er/plain", ""},
    };
    for (const auto& c : cases)
        card.write(c.file);
    // The empty directory must add no entry, while the fifo and the link without a target must
    // each add one. These two are the "+ 2" below, making 14 entries with the 12 cases.
    card.makeDirectory("empty");
    card.makeFifo("fifo");
    card.makeLink("nowhere", "broken");

    std::vector<FileEntry> files;
    scanDirectory(files, card.path);

    std::map<std::string, FileEntry> found = byPath(files);
    EXPECT_EQ(std::size(cases) + 2, found.size());
    for (const auto& c : cases) {
        // Indexing creates a blank entry for a path that was not found. Its empty path differs
        // from "/", so the check of path against directory and name fails for it as well.
        const FileEntry& entry = found[card.file(c.file)];
        const std::string icon = *c.icon ? card.file(c.icon) : "";
        EXPECT_EQ(icon, entry.iconPath) << c.file;
        EXPECT_EQ(entry.path, entry.directory + "/" + entry.name) << c.file;
        // The walk fills in the icon's path only; the icon pointer stays null.
        EXPECT_EQ(nullptr, entry.icon);
    }
    EXPECT_EQ(card.file("old.games"), found[card.file("old.games/readme")].directory);
    EXPECT_EQ(card.path, found[card.file("a.gpe")].directory);
    EXPECT_EQ(1u, found.count(card.file("fifo")));
    EXPECT_EQ(1u, found.count(card.file("broken")));
}

TEST(CardScan, AppendsToWhatTheListHolds)
{
    TempDirectory card;
    card.write("one");
    // One entry is in the list beforehand and must stay in front, untouched, with the scanned file
    // behind it.
    std::vector<FileEntry> files(1);
    files[0].name = "kept";
    scanDirectory(files, card.path);
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ("kept", files[0].name);
    EXPECT_EQ("one", files[1].name);
}

TEST(CardScan, MissingDirectoryAddsNothing)
{
    std::vector<FileEntry> files;
    scanDirectory(files, "/nonexistent-vaxil-card");
    EXPECT_TRUE(files.empty());
}

TEST(CardScan, LinkBackToAnAncestorEndsAndOtherLinksAreFollowed)
{
    TempDirectory card;
    card.write("top.gpe");
    card.write("games/a.gpe");
    card.write("games/sub/b.gpe");
    card.write("music/song.mp3");
    // The first three links lead to "games", the card's root and "games" again, all of them
    // directories the walk is already inside, so they must add nothing. "tunes" leads to a
    // sibling, so its song is listed a second time under the link's path, and "alias.gpe" is
    // listed under its own name.
    card.makeLink("..", "games/sub/up");
    card.makeLink(card.path, "games/sub/root");
    card.makeLink(".", "games/self");
    card.makeLink("../music", "games/tunes");
    card.makeLink("games/a.gpe", "alias.gpe");

    std::vector<FileEntry> files;
    scanDirectory(files, card.path);

    std::map<std::string, FileEntry> found = byPath(files);
    const std::vector<std::string> expected = {
        "top.gpe", "games/a.gpe", "games/sub/b.gpe", "music/song.mp3",
        "games/tunes/song.mp3", "alias.gpe",
    };
    EXPECT_EQ(expected.size(), found.size());
    for (const std::string& path : expected)
        EXPECT_EQ(1u, found.count(card.file(path))) << path;
}

TEST(CardScan, DeepTreeWithLongPathsListsEveryFileOnce)
{
    TempDirectory card;
    const std::string level = "level_of_a_deep_tree";
    std::string relative;
    std::vector<std::string> expected;
    // Each level adds 21 characters and one file. The loop stops when the next path would reach
    // 4000, so the last one has at least 3979, which the assertion below relies on.
    while (card.file(relative + level + "/" + "file.gpe").size() < 4000) {
        relative += level + "/";
        expected.push_back(card.write(relative + "file.gpe"));
    }
    ASSERT_GT(expected.back().size(), 3900u);
    // This link at the bottom leads two levels up, so following it would list the lower files
    // again under other paths.
    card.makeLink("../..", relative + "loop");

    std::vector<FileEntry> files;
    {
        // Deeper than the files one may hold open: the walk must not keep every level open.
        OpenFileLimit limit(expected.size() / 2);
        // There is one file per level, so the limit is half the depth. The enclosing block
        // restores it before the results are checked.
        scanDirectory(files, card.path);
    }

    std::map<std::string, FileEntry> found = byPath(files);
    EXPECT_EQ(expected.size(), found.size());
    for (const std::string& path : expected)
        EXPECT_EQ(1u, found.count(path)) << path.size();
}
