// The walk's icon paths against one access() per file, on the local file system, on a FAT
// image mounted through fusefat and on one mounted by the kernel's own vfat driver (in the
// user-mode Linux stand-in), whose lookups ignore case; and the listed names' answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <utility>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue/ListedNames.h"
#include "support/CommandRun.h"
#include "support/FatMount.h"
#include "support/IconTable.h"
#include "support/TempDirectory.h"
#include "support/VfatCard.h"

namespace {

void checkCases(const std::string& root, bool foldsCase)
{
    const IconTableRun run = runIconTable(root);
    for (const std::string& mismatch : run.mismatches)
        ADD_FAILURE() << mismatch;
    EXPECT_GT(run.files.size(), 200u);
    EXPECT_GT(run.casePaths.size(), 20u);
    for (const std::string& directory : run.unsearchable)
        EXPECT_NE(0, access(directory.c_str(), X_OK)) << "modes do not bind here";
    // The lookup itself tells the two file systems apart, so the comparison above covers both.
    EXPECT_EQ(foldsCase, !lookedUpIcon(root + "/case/Game.gpe").empty());
    for (const std::string& what : run.notHeld)
        std::printf("  not on this file system: %s\n", what.c_str());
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
    chmod((root + "/unsearchable").c_str(), 0755);  // so that they can be removed
    chmod((root + "/unsearchable-among-many").c_str(), 0755);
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

// Today's defaults, the options the console's own kernels come closest to, and UTF-8
// names with short names made without numeric tails and shown in lower case: with UTF-8
// the driver's lookups do not fold case.
const struct {
    const char* options;
    bool foldsCase;
} vfatMounts[] = {{"", true}, {"codepage=437,iocharset=iso8859-1,shortname=lower", true},
                  {"iocharset=utf8,shortname=lower,nonumtail", false}};

TEST(IconRule, SameIconPathsAsOneLookupPerFileOnVfat)
{
    if (!vfatCardUnavailable().empty())
        GTEST_SKIP() << vfatCardUnavailable();
    std::vector<std::future<CommandRun>> runs;
    for (const auto& mount : vfatMounts) {
        runs.push_back(std::async(std::launch::async, [&mount] {
            return runOnVfatCard(mount.options, shellQuoted(CARD_PROBE) + " icons /mnt/sd");
        }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const CommandRun run = runs[i].get();
        const char* folding = vfatMounts[i].foldsCase ? "lookups here fold case\n" : "lookups here are exact\n";
        EXPECT_EQ(0, run.status) << "mounted with \"" << vfatMounts[i].options << "\":\n" << run.output;
        EXPECT_NE(std::string::npos, run.output.find(folding)) << vfatMounts[i].options << ":\n" << run.output;
    }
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

// Few listed names are compared one by one, many looked up by key: each listed name is
// found on either path, at every number of names up to well past where they meet.
TEST(IconRule, ListedNamesAnswerAlikeForEveryNumberOfNames)
{
    std::vector<std::string> listed;
    for (size_t count = 1; count <= 40; ++count) {
        listed.push_back("Listed name " + std::to_string(count) + ".png");
        ListedNames names(".png");
        for (const std::string& name : listed)
            names.add(name.data(), name.size(), DT_REG);
        names.finish();
        for (std::string name : listed) {
            EXPECT_TRUE(names.holdsAsListed(name.data(), name.size())) << name << " of " << count;
            EXPECT_TRUE(names.mayHold(name.data(), name.size())) << name << " of " << count;
            name[0] = 'l';
            EXPECT_TRUE(names.mayHold(name.data(), name.size())) << name << " of " << count;
            EXPECT_FALSE(names.holdsAsListed(name.data(), name.size())) << name << " of " << count;
            name[1] = 'X';
            EXPECT_FALSE(names.mayHold(name.data(), name.size())) << name << " of " << count;
        }
    }
}

// Each byte of a listed name against each byte of a candidate in its place: ASCII letters
// match their other case and nothing else, a byte above 127 may match any byte.
TEST(IconRule, ListedNamesFoldEveryAsciiLetterAndNoOtherAsciiByte)
{
    const auto folded = [](int byte) { return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte; };
    for (size_t fillers : {0, 30}) {
        for (int listedByte = 1; listedByte < 256; ++listedByte) {
            const std::string name = std::string("a long name ") + static_cast<char>(listedByte) + ".png";
            std::vector<std::string> others;
            for (size_t i = 0; i < fillers; ++i)
                others.push_back("a filler name " + std::to_string(i) + ".png");
            ListedNames names(".png");
            names.add(name.data(), name.size(), DT_REG);
            for (const std::string& other : others)
                names.add(other.data(), other.size(), DT_REG);
            names.finish();
            for (int byte = 1; byte < 256; ++byte) {
                std::string candidate = name;
                candidate[12] = static_cast<char>(byte);
                const bool expected = listedByte > 127 || byte > 127 || folded(listedByte) == folded(byte);
                ASSERT_EQ(expected, names.mayHold(candidate.data(), candidate.size()))
                    << listedByte << " listed, " << byte << " asked, " << fillers << " more names";
            }
        }
    }
}
