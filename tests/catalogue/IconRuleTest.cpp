// The walk's icon paths against one access() per file, on the local file system and
// on a FAT image mounted through fusefat, whose lookups ignore case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue/CardScan.h"
#include "catalogue/ListedNames.h"
#include "catalogue/PathFunctions.h"
#include "support/FatMount.h"
#include "support/TempDirectory.h"

namespace {

enum IconKind { NoIcon, PlainIcon, LinkToIcon, DanglingLink, DirectoryIcon, FifoIcon, UnsearchableDirectory };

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
    {"icon that is a FIFO", "fifo/the song.mp3", "fifo/the song.png", FifoIcon},
    {"icon in a directory that can be read but not searched", "unsearchable/a long name.gpe",
     "unsearchable/a long name.png", UnsearchableDirectory},
    {"question mark in the name", "question/what is it?.mp3", "question/what is it?.png", PlainIcon},
    {"colon and hex digits in the name", "colon/a long:00e9 name.mp3", "colon/a long:00e9 name.png",
     PlainIcon},
};

const char unsearchable[] = "unsearchable";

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
    case FifoIcon:
        return mkfifo(path.c_str(), 0644) == 0;
    case UnsearchableDirectory:
        return createFile(path) && chmod(directoryOf(path).c_str(), 0644) == 0;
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
    // Every file with its icon, 8.3 names among them.
    createDirectories(root + "/every");
    for (int i = 0; i < 40; ++i) {
        const std::string stem = root + "/every/" + (i % 4 ? "Song number " : "TRK") + std::to_string(i);
        createFile(stem + ".mp3");
        createFile(stem + ".png");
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
    EXPECT_GT(files.size(), 200u);
    for (const IconCase* c : made) {
        const FileEntry* entry = findEntry(files, root + "/" + c->file);
        ASSERT_NE(nullptr, entry) << c->what;
        EXPECT_EQ(lookedUpIcon(entry->path), entry->iconPath) << c->what;
        if (c->kind == UnsearchableDirectory)
            EXPECT_NE(0, access(directoryOf(entry->path).c_str(), X_OK)) << "modes do not bind here";
    }
    // The lookup itself tells the two file systems apart, so the comparison above covers both.
    const FileEntry* differingCase = findEntry(files, root + "/case/Game.gpe");
    ASSERT_NE(nullptr, differingCase);
    EXPECT_EQ(foldsCase, !differingCase->iconPath.empty());
    for (const std::string& what : skipped)
        std::printf("  not on this file system: %s\n", what.c_str());
}

// Drops the capabilities that let root ignore file modes, from this process: permitted
// ones too, which access() takes for root.
bool dropModeOverride()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[capability / 32].effective &= ~(1u << (capability % 32));
        data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// checkCases in a child process that file modes bind, even as root; its failures are
// printed as they happen.
void checkCasesWhereModesBind(const std::string& root, bool foldsCase)
{
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        if (!dropModeOverride())
            _exit(2);
        checkCases(root, foldsCase);
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are above";
    chmod((root + "/" + unsearchable).c_str(), 0755);  // so that it can be removed
}

}

TEST(IconRule, SameIconPathsAsOneLookupPerFileOnTheLocalFileSystem)
{
    TempDirectory card;
    checkCasesWhereModesBind(card.path, false);
}

TEST(IconRule, SameIconPathsAsOneLookupPerFileOnFat)
{
    TempDirectory place;
    FatMount fat(place);
    if (!fat.mounted)
        GTEST_SKIP() << fat.reason;
    checkCasesWhereModesBind(fat.mountPoint, true);
}

TEST(IconRule, ListingRulesOutOnlyWhatNoCaseFoldingLookupCanFindAndFindsOnlyWhatAnyLookupFinds)
{
    std::vector<std::pair<std::string, unsigned char>> listed = {
        {"Song title.mp3", DT_REG}, {"Song title.PNG", DT_REG}, {"long caf\xc3\xa9.png", DT_REG},
        {"x\xddz long name.png", DT_REG}, {"other name.mp3", DT_REG}, {"a folder.png", DT_DIR},
        {"a pipe.png", DT_FIFO}, {"a link.png", DT_LNK}, {"of unknown type.png", DT_UNKNOWN},
        {"what is it?.png", DT_REG}, {"a long:00e9 name.png", DT_REG}, {"a tab\t.png", DT_REG}};
    const struct { std::string name; bool mayHold; bool holdsAsListed; } cases[] = {
        {"Song title.PNG", true, true},          // as listed
        {"song title.png", true, false},         // another case
        {"SONG TITLE.PNG", true, false},
        {"song title.pn", false, false},         // another length
        {"long song name.png", false, false},
        {"long caf\xc3\xa9.png", true, false},    // bytes above 127 may be shown converted
        {"LONG CAF\xc3\x89.png", true, false},    // and may fold to one another
        {"long cafe\xcc.png", true, false},
        {"long cafe.png", false, false},
        {"xiz long name.png", true, false},      // or to ASCII
        {"xyy long name.png", false, false},
        {"other name.png", false, false},
        {"OTHER.PNG", true, false},              // an 8.3 name: it may be a short name
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.png", true, false},
        {"a:00e9:00e9:00e9:00e9b.png", true, false},  // a FAT driver's escapes, one character each
        {"TRACK~12.png", true, false},
        {"TRACK~123.png", false, false},
        {"a.b.png", false, false},
        {".png", true, false},
        {"a folder.png", true, true},            // any type but a link exists for access()
        {"a pipe.png", true, true},
        {"a link.png", true, false},             // a lookup follows it
        {"of unknown type.png", true, false},
        {"what is it?.png", true, false},        // how a FAT driver may show what it cannot convert
        {"a long:00e9 name.png", true, false},
        {"a tab\t.png", true, false},
    };
    // Few listed icon names are compared one by one, many looked up by key.
    for (int round = 0; round < 2; ++round) {
        ListedNames names(".png");
        for (const auto& name : listed)
            names.add(name.first.data(), name.first.size(), name.second);
        names.finish();
        for (const auto& c : cases) {
            EXPECT_EQ(c.mayHold, names.mayHold(c.name.data(), c.name.size())) << c.name << " " << round;
            EXPECT_EQ(c.holdsAsListed, names.holdsAsListed(c.name.data(), c.name.size())) << c.name << " " << round;
        }
        for (int i = 0; i < 20; ++i)
            listed.push_back({"a filler name " + std::to_string(i) + ".png", DT_REG});
    }

    ListedNames incomplete(".png");
    incomplete.add("other name.png", 14, DT_REG);
    incomplete.markIncomplete();
    incomplete.finish();
    EXPECT_TRUE(incomplete.mayHold("another name.png", 16));
    EXPECT_TRUE(incomplete.holdsAsListed("other name.png", 14));
}
