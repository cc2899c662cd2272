// The card walk where the listing misleads: entries without types, a listing that fails
// part way, icon paths at the length limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/CardScan.h"
#include "support/IconTable.h"
#include "support/TempDirectory.h"

namespace {

// What the listings of this process do, while a test sets it.
struct ListingFault {
    bool hideTypes = false;
    long entriesBeforeError = -1;  // entries each listing gives before it fails with EIO
};
ListingFault listingFault;
long entriesGiven = 0;

}

// The C library's readdir, changed as listingFault says.
extern "C" struct dirent* readdir(DIR* directory)
{
    static auto* const next = reinterpret_cast<struct dirent* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir"));
    if (listingFault.entriesBeforeError >= 0 && entriesGiven++ >= listingFault.entriesBeforeError) {
        errno = EIO;
        return nullptr;
    }
    struct dirent* entry = next(directory);
    if (entry && listingFault.hideTypes)
        entry->d_type = DT_UNKNOWN;
    return entry;
}

namespace {

class FaultyListing {
public:
    explicit FaultyListing(const ListingFault& fault)
    {
        listingFault = fault;
        entriesGiven = 0;
    }
    ~FaultyListing() { listingFault = ListingFault(); }
};

void expectIconsAsLookedUp(const std::vector<FileEntry>& files)
{
    for (const FileEntry& entry : files)
        EXPECT_EQ(lookedUpIcon(entry.path), entry.iconPath) << entry.path;
}

}

TEST(ListingFault, EntriesWithoutTypesStillHaveTheirSubdirectoriesWalked)
{
    TempDirectory card;
    card.write("top.gpe");
    card.write("top.png");
    card.write("games/deeper/Some game.gpe");
    card.write("games/deeper/SOME GAME.png");
    card.makeLink("games", "linked");

    std::vector<FileEntry> files;
    {
        FaultyListing fault({true, -1});
        scanDirectory(files, card.path);
    }
    std::vector<std::string> paths;
    for (const FileEntry& entry : files)
        paths.push_back(entry.path.substr(card.path.size()));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ((std::vector<std::string>{"/games/deeper/SOME GAME.png", "/games/deeper/Some game.gpe",
                                        "/linked/deeper/SOME GAME.png", "/linked/deeper/Some game.gpe",
                                        "/top.gpe", "/top.png"}),
              paths);
    expectIconsAsLookedUp(files);
}

TEST(ListingFault, ListingThatFailsPartWayRulesOutNoIcon)
{
    TempDirectory card;
    for (int i = 0; i < 60; ++i) {
        card.write("a song with a long name " + std::to_string(i) + ".mp3");
        card.write("a song with a long name " + std::to_string(i) + ".png");
    }
    std::vector<FileEntry> files;
    {
        // "." and ".." among them, in whatever order the file system lists.
        FaultyListing fault({false, 62});
        scanDirectory(files, card.path);
    }
    EXPECT_GT(files.size(), 20u);
    EXPECT_LT(files.size(), 62u);
    expectIconsAsLookedUp(files);
}

TEST(ListingFault, IconPathsAroundPathMaxAsLookedUp)
{
    TempDirectory card;
    // A directory whose path leaves 200 bytes below PATH_MAX, made level by level.
    const std::string level(120, 'd');
    std::string directory = card.path;
    while (directory.size() + 1 + level.size() < PATH_MAX - 200) {
        directory += "/" + level;
        ASSERT_EQ(0, mkdir(directory.c_str(), 0755));
    }
    const int listed = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_LE(0, listed);
    // Icon paths of PATH_MAX - 2 to PATH_MAX + 1 bytes (with the terminator, one too many
    // from PATH_MAX on), each icon listed as it is.
    std::vector<std::string> names;
    for (size_t iconLength = PATH_MAX - 2; iconLength <= PATH_MAX + 1; ++iconLength) {
        const std::string stem(iconLength - directory.size() - 1 - 4, 's');
        for (const char* suffix : {".gpe", ".png"}) {
            names.push_back(stem + suffix);
            const int made = openat(listed, names.back().c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_LE(0, made);
            close(made);
        }
    }

    std::vector<FileEntry> files;
    scanDirectory(files, card.path);
    size_t withIcons = 0;
    for (const FileEntry& entry : files) {
        const std::string icon = entry.path.substr(0, entry.path.size() - 4) + ".png";
        const bool found = icon.size() < PATH_MAX;  // access() and the rest take paths so long
        EXPECT_EQ(found ? icon : "", entry.iconPath) << icon.size() << " bytes";
        withIcons += !entry.iconPath.empty();
    }
    EXPECT_EQ(8u, files.size());
    EXPECT_EQ(4u, withIcons);  // the two .png files are their own icons where found
    for (const std::string& name : names)
        unlinkat(listed, name.c_str(), 0);  // beyond what the directory's removal can reach
    close(listed);
}
