// The walk's icon paths against one access() per file, on the local file system and
// on a FAT image mounted through fusefat, whose lookups ignore case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue/CardScan.h"
#include "catalogue/ListedNames.h"
#include "catalogue/PathFunctions.h"
#include "support/TempDirectory.h"

namespace {

enum IconKind { NoIcon, PlainIcon, LinkToIcon, DanglingLink, DirectoryIcon };

struct IconCase {
    const char* what;
    const char* file;
    const char* icon;
    IconKind kind;
};

// Each case in a directory of its own, so that no case's names decide another's.
const IconCase iconCases[] = {
    {"exact name", "exact/song.mp3", "exact/song.png", PlainIcon},
    {"icon differing in case", "case/Game.gpe", "case/GAME.png", PlainIcon},
    {"extension differing in case", "ext/movie.avi", "ext/movie.PNG", PlainIcon},
    {"link to an icon", "link/linked.gpe", "link/linked.png", LinkToIcon},
    {"dangling link", "dangling/gone.gpe", "dangling/gone.png", DanglingLink},
    {"directory named like an icon", "folder/game.gpe", "folder/game.png", DirectoryIcon},
    {"icon in an ancestor for a file without a dot", "old.games/readme", "old.png", PlainIcon},
    {"ancestor's icon in another case", "new.games/readme", "NEW.PNG", PlainIcon},
    {"file without a dot, icon beside it", "plain/readme", "plain/README.png", PlainIcon},
    {"bytes above 127, icon in another case", "utf8/\xc3\xa9t\xc3\xa9 song.mp3",
     "utf8/\xc3\x89T\xc3\x89 SONG.png", PlainIcon},
    {"bytes above 127, same bytes", "utf8same/caf\xc3\xa9 au lait.mp3", "utf8same/caf\xc3\xa9 au lait.png",
     PlainIcon},
    {"bytes above 127, no icon", "utf8none/\xc3\xa9t\xc3\xa9 song.mp3", nullptr, NoIcon},
    {"candidate a valid 8.3 name, no icon", "short/prog_12.gpe", nullptr, NoIcon},
    {"candidate a valid 8.3 name, icon in another case", "short2/TRACK01.mp3", "short2/track01.PNG",
     PlainIcon},
    {"name with ~1 beside a long name", "tilde/LONGNA~1.gpe", "tilde/LongName_here.png", PlainIcon},
    {"long name with ~1, icon in another case", "tilde2/a~1 long name.gpe", "tilde2/A~1 LONG NAME.png",
     PlainIcon},
    {"long name, no icon", "none/a long name without its icon.mp3", nullptr, NoIcon},
};

bool createFile(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

bool createDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    return mkdir(path.c_str(), 0755) == 0 || isDirectory(path);
}

bool createIcon(const std::string& path, IconKind kind)
{
    switch (kind) {
    case PlainIcon:
        return createFile(path);
    case LinkToIcon:
        return createFile(directoryOf(path) + "/real.bmp") && symlink("real.bmp", path.c_str()) == 0;
    case DanglingLink:
        return symlink("nowhere.png", path.c_str()) == 0;
    case DirectoryIcon:
        return createDirectories(path);
    default:
        return true;
    }
}

// Makes the cases below root; those the file system cannot hold (links on FAT) are left out
// and returned in skipped.
std::vector<const IconCase*> makeCases(const std::string& root, std::vector<std::string>& skipped)
{
    std::vector<const IconCase*> made;
    for (const IconCase& c : iconCases) {
        const std::string file = root + "/" + c.file;
        if (!createDirectories(directoryOf(file)) || !createFile(file)
            || (c.icon && !createIcon(root + "/" + c.icon, c.kind)))
            skipped.push_back(c.what);
        else
            made.push_back(&c);
    }
    // Many names in one directory, icons in every case, some beyond ASCII.
    createDirectories(root + "/many");
    for (int i = 0; i < 120; ++i) {
        const std::string stem = root + "/many/Track number " + std::to_string(i) + (i % 5 ? "" : " \xc3\xa9");
        createFile(stem + ".mp3");
        if (i % 7 == 0)
            createFile(stem + (i % 2 ? ".PNG" : ".png"));
        if (i % 11 == 0)
            createFile(root + "/many/TRACK NUMBER " + std::to_string(i) + (i % 5 ? "" : " \xc3\xa9") + ".png");
    }
    return made;
}

// The icon path one access() per file gives.
std::string lookedUpIcon(const std::string& path)
{
    const std::string icon = stripExtension(path) + ".png";
    return fileExists(icon) ? icon : "";
}

// Walks root and compares every entry's icon path with the lookup's; the entries by path.
std::vector<FileEntry> checkAgainstLookups(const std::string& root)
{
    std::vector<FileEntry> files;
    scanDirectory(files, root);
    for (const FileEntry& entry : files)
        EXPECT_EQ(lookedUpIcon(entry.path), entry.iconPath) << entry.path;
    return files;
}

const FileEntry* findEntry(const std::vector<FileEntry>& files, const std::string& path)
{
    for (const FileEntry& entry : files) {
        if (entry.path == path)
            return &entry;
    }
    return nullptr;
}

void checkCases(const std::string& root, bool foldsCase)
{
    std::vector<std::string> skipped;
    const std::vector<const IconCase*> made = makeCases(root, skipped);
    const std::vector<FileEntry> files = checkAgainstLookups(root);
    EXPECT_GT(files.size(), 120u);
    for (const IconCase* c : made) {
        const FileEntry* entry = findEntry(files, root + "/" + c->file);
        ASSERT_NE(nullptr, entry) << c->what;
        EXPECT_EQ(lookedUpIcon(entry->path), entry->iconPath) << c->what;
    }
    // The lookup itself tells the two file systems apart, so the comparison above covers both.
    const FileEntry* differingCase = findEntry(files, root + "/case/Game.gpe");
    ASSERT_NE(nullptr, differingCase);
    EXPECT_EQ(foldsCase, !differingCase->iconPath.empty());
    for (const std::string& what : skipped)
        std::printf("  not on this file system: %s\n", what.c_str());
}

// Runs the command line through the shell; true when it succeeds.
bool run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FAT image mounted through fusefat for writing, unmounted at the end.
class FatMount {
public:
    explicit FatMount(const TempDirectory& place)
        : image(place.file("card.img")), mountPoint(place.makeDirectory("mnt")), mounted(false)
    {
        if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
            reason = "needs root and /dev/fuse";
            return;
        }
        if (!run("command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null")) {
            reason = "needs fusefat and mkfs.vfat (dosfstools)";
            return;
        }
        mounted = run("truncate -s 16M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1"
                      + " && fusefat -o rw+ '" + image + "' '" + mountPoint + "' >/dev/null 2>&1");
        if (!mounted)
            reason = "fusefat could not mount the image";
    }
    ~FatMount()
    {
        if (mounted)
            run("fusermount -u '" + mountPoint + "'");
    }

    std::string image;
    std::string mountPoint;
    bool mounted;
    std::string reason;
};

}

TEST(IconRule, SameIconPathsAsOneLookupPerFileOnTheLocalFileSystem)
{
    TempDirectory card;
    checkCases(card.path, false);
}

TEST(IconRule, SameIconPathsAsOneLookupPerFileOnFat)
{
    TempDirectory place;
    FatMount fat(place);
    if (!fat.mounted)
        GTEST_SKIP() << fat.reason;
    checkCases(fat.mountPoint, true);
}

TEST(IconRule, ListingRulesOutOnlyWhatNoCaseFoldingLookupCanFind)
{
    std::vector<std::string> listed = {"Song title.mp3", "Song title.PNG", "long caf\xc3\xa9.png",
                                       "x\xddz long name.png", "other name.mp3"};
    const struct { std::string name; bool mayHold; } cases[] = {
        {"song title.png", true},               // another case
        {"SONG TITLE.PNG", true},
        {"song title.pn", false},               // another length
        {"long song name.png", false},
        {"LONG CAF\xc3\x89.png", true},         // bytes above 127 may fold to one another
        {"long cafe\xcc.png", true},
        {"long cafe.png", false},
        {"xiz long name.png", true},            // or to ASCII
        {"xyy long name.png", false},
        {"other name.png", false},
        {"OTHER.PNG", true},                    // an 8.3 name: it may be a short name
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.png", true},
        {"a:00e9:00e9:00e9:00e9b.png", true},    // a FAT driver's escapes, one character each
        {"TRACK~12.png", true},
        {"TRACK~123.png", false},
        {"a.b.png", false},
        {".png", true},
    };
    // Few listed icon names are compared one by one, many looked up by key.
    for (int round = 0; round < 2; ++round) {
        ListedNames names(".png");
        for (const std::string& name : listed)
            names.add(name.data(), name.size());
        names.finish();
        for (const auto& c : cases)
            EXPECT_EQ(c.mayHold, names.mayHold(c.name.data(), c.name.size())) << c.name << " " << round;
        for (int i = 0; i < 20; ++i)
            listed.push_back("a filler name " + std::to_string(i) + ".png");
    }

    ListedNames incomplete(".png");
    incomplete.markIncomplete();
    incomplete.finish();
    EXPECT_TRUE(incomplete.mayHold("other name.png", 14));
}
