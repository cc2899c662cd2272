// The console owner's card tree: `make card` on a PC and with an incomplete toolchain folder,
// and tools/card-tree updating a tree while keeping what the owner changed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/CommandRun.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const std::string sourceDir = VAXIL_SOURCE_DIR;
const std::string binaryDir = VAXIL_BINARY_DIR;

// make in the source tree with this build as the host build; the outer make's job server
// and directory level are not passed on.
CommandRun makeCard(const std::string& arguments)
{
    return runCommand("cd " + shellQuoted(sourceDir) +
                      " && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory card JOBS=2"
                      " BUILD_DIR=" + shellQuoted(binaryDir) + " " + arguments + " 2>&1");
}

bool says(const CommandRun& run, const std::string& text)
{
    return run.output.find(text) != std::string::npos;
}

}  // namespace

TEST(MakeCard, PcBuildIsSaidSoAndASecondRunKeepsTheOwnersSchemes)
{
    TempDirectory scratch;
    const std::string card = scratch.file("card");
    const std::string schemes = card + "/vaxilschemes";

    const CommandRun first = makeCard("DESTDIR=" + shellQuoted(card));
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_TRUE(says(first, card + "/vaxil.gpe is a PC build for the desktop preview: it does not run on the console.\n"))
        << first.output;
    EXPECT_TRUE(says(first, "make preview SCHEMES=" + schemes + "\n")) << first.output;
    EXPECT_EQ(readFile(binaryDir + "/vaxil"), readFile(card + "/vaxil.gpe"));

    writeFile(schemes + "/mine/scheme.txt", "name Mine\nextension .mine\n");
    const std::string edited = readFile(schemes + "/games/scheme.txt") + "arguments --fullscreen\n";
    writeFile(schemes + "/games/scheme.txt", edited);
    const CommandRun second = makeCard("DESTDIR=" + shellQuoted(card));
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_TRUE(says(second, "kept your scheme folder mine\n")) << second.output;
    EXPECT_TRUE(says(second, "kept your changed games/scheme.txt; the new version is beside it as "
                             "games/scheme.txt.new\n")) << second.output;
    EXPECT_EQ("name Mine\nextension .mine\n", readFile(schemes + "/mine/scheme.txt"));
    EXPECT_EQ(edited, readFile(schemes + "/games/scheme.txt"));
    EXPECT_EQ(readFile(binaryDir + "/vaxilschemes/games/scheme.txt"), readFile(schemes + "/games/scheme.txt.new"));
}

TEST(MakeCard, ToolchainFolderWithoutTheToolchainIsNamedBeforeCMakeRuns)
{
    TempDirectory scratch;
    const std::string empty = scratch.makeDirectory("open2x");
    const CommandRun run = makeCard("DESTDIR=" + shellQuoted(scratch.file("card")) +
                                    " CONSOLE_TOOLCHAIN=cmake/open2x.cmake OPEN2X=" + shellQuoted(empty));
    EXPECT_NE(0, run.status);
    EXPECT_TRUE(says(run, "OPEN2X=" + empty + " is not a complete Open2x toolchain; it lacks:\n")) << run.output;
    for (const char* missing : {"bin/arm-open2x-linux-gcc (the C compiler)", "bin/arm-open2x-linux-g++ (the C++ compiler)",
                                "bin/sdl-config", "libSDL_ttf.a"})
        EXPECT_TRUE(says(run, missing)) << missing << "\n" << run.output;
    EXPECT_FALSE(says(run, "CMake")) << run.output;
    EXPECT_FALSE(fs::exists(scratch.file("card"))) << run.output;
}

namespace {

// Two versions of a shipped schemes tree and a card tree to update with them.
class CardTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = scratch.write("build/vaxil", "program 2\n", 0755);
        ship("old", {{"_/colors.txt", "text 1\n"}, {"_/menu.ttf", "font\n"}, {"games/scheme.txt", "games 1\n"},
                     {"games/menuicon.png", "icon 1\n"}, {"games/fileicon.png", "file icon\n"},
                     {"videos/scheme.txt", "videos 1\n"}, {"music/retired.png", "retired\n"}});
        ship("new", {{"_/colors.txt", "text 2\n"}, {"_/menu.ttf", "font\n"}, {"games/scheme.txt", "games 2\n"},
                     {"games/menuicon.png", "icon 2\n"}, {"games/fileicon.png", "file icon\n"},
                     {"videos/scheme.txt", "videos 2\n"}, {"music/scheme.txt", "music 2\n"}});
        card = scratch.file("card");
        schemes = card + "/vaxilschemes";
    }

    void ship(const std::string& version, std::initializer_list<std::pair<const char*, const char*>> files)
    {
        for (const auto& file : files)
            scratch.write(version + "/" + file.first, file.second);
    }

    CommandRun cardTree(const std::string& version, const std::string& options = "")
    {
        return runCommand(shellQuoted(sourceDir + "/tools/card-tree") + " " + options + " " + shellQuoted(program) +
                          " " + shellQuoted(scratch.file(version)) + " " + shellQuoted(card) + " 2>&1");
    }

    std::string schemeFile(const std::string& relative) { return readFile(schemes + "/" + relative); }
    bool schemeFileExists(const std::string& relative) { return fs::exists(schemes + "/" + relative); }

    TempDirectory scratch;
    std::string program, card, schemes;
};

}  // namespace

TEST_F(CardTreeTest, FreshTreeGetsTheStrippedProgramAndTheShippedFiles)
{
    const std::string strip = scratch.write("strip", "#!/bin/sh\necho stripped > \"$1\"\n", 0755);
    const CommandRun run = cardTree("new", "--strip " + shellQuoted(strip));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("stripped\n", readFile(card + "/vaxil.gpe"));
    EXPECT_EQ("program 2\n", readFile(program)) << "the build's own program was stripped";
    EXPECT_EQ("games 2\n", schemeFile("games/scheme.txt"));
    EXPECT_EQ("music 2\n", schemeFile("music/scheme.txt"));
}

TEST_F(CardTreeTest, UpdateReplacesWhatTheOwnerLeftAndKeepsWhatTheOwnerChanged)
{
    ASSERT_EQ(0, cardTree("old").status);
    writeFile(schemes + "/games/menuicon.png", "my icon\n");
    writeFile(schemes + "/games/Cave Quest.png", "my own\n");
    writeFile(schemes + "/mine/scheme.txt", "mine\n");
    fs::remove_all(schemes + "/videos");
    fs::remove(schemes + "/games/fileicon.png");

    for (int run = 1; run <= 2; ++run) {
        const CommandRun update = cardTree("new");
        ASSERT_EQ(0, update.status) << update.output;
        EXPECT_EQ("program 2\n", readFile(card + "/vaxil.gpe"));
        EXPECT_EQ("text 2\n", schemeFile("_/colors.txt")) << "unchanged shipped file replaced";
        EXPECT_EQ("games 2\n", schemeFile("games/scheme.txt"));
        EXPECT_EQ("music 2\n", schemeFile("music/scheme.txt")) << "new shipped file added";
        EXPECT_FALSE(schemeFileExists("music/retired.png")) << "file no longer shipped kept";
        EXPECT_EQ("my icon\n", schemeFile("games/menuicon.png"));
        EXPECT_EQ("icon 2\n", schemeFile("games/menuicon.png.new"));
        EXPECT_EQ("my own\n", schemeFile("games/Cave Quest.png"));
        EXPECT_EQ("mine\n", schemeFile("mine/scheme.txt"));
        EXPECT_FALSE(schemeFileExists("videos")) << "removed shipped scheme brought back on run " << run;
        EXPECT_FALSE(schemeFileExists("games/fileicon.png")) << "removed shipped file brought back on run " << run;
        for (const char* line : {"  kept your changed games/menuicon.png; the new version is beside it as games/menuicon.png.new\n",
                                 "  did not bring back the shipped scheme folder videos: you removed it\n",
                                 "  did not bring back games/fileicon.png: you removed it\n",
                                 "  kept your scheme folder mine\n", "  kept your file games/Cave Quest.png\n"})
            EXPECT_TRUE(says(update, line)) << line << update.output;
        if (run == 1) {
            EXPECT_TRUE(says(update, "  removed music/retired.png: no longer shipped\n")) << update.output;
            EXPECT_TRUE(says(update, "  2 shipped files replaced, 1 added, 1 already up to date.\n")) << update.output;
        }
    }
}

// A tree made before it recorded what was shipped: what differs from the new version is the
// owner's, what equals it is up to date, a missing shipped scheme folder was removed.
TEST_F(CardTreeTest, TreeWithoutARecordCountsEveryDifferenceAsTheOwners)
{
    ASSERT_EQ(0, cardTree("old").status);
    fs::remove(schemes + "/.shipped-files");
    fs::remove_all(schemes + "/videos");

    const CommandRun update = cardTree("new");
    ASSERT_EQ(0, update.status) << update.output;
    EXPECT_EQ("text 1\n", schemeFile("_/colors.txt"));
    EXPECT_EQ("text 2\n", schemeFile("_/colors.txt.new"));
    EXPECT_EQ("games 1\n", schemeFile("games/scheme.txt"));
    EXPECT_EQ("music 2\n", schemeFile("music/scheme.txt"));
    EXPECT_EQ("retired\n", schemeFile("music/retired.png"));
    EXPECT_FALSE(schemeFileExists("videos"));
    EXPECT_FALSE(schemeFileExists("games/fileicon.png.new")) << "an identical file got a new version";
    EXPECT_TRUE(says(update, "  0 shipped files replaced, 1 added, 2 already up to date.\n")) << update.output;
    EXPECT_TRUE(schemeFileExists(".shipped-files")) << "the updated tree has no record";
}

// The lists the shell keeps in a list scheme's folder are the owner's: an update neither
// replaces nor removes nor mentions them, even when a shipped tree holds some.
TEST_F(CardTreeTest, TheOwnersListsAreLeftAloneAndUnmentioned)
{
    ship("old", {{"recent/scheme.txt", "recent 1\n"}});
    ship("new", {{"recent/scheme.txt", "recent 2\n"}, {"recent/entries.txt", "shipped list\n"}});
    ASSERT_EQ(0, cardTree("old").status);
    EXPECT_FALSE(schemeFileExists("recent/entries.txt"));
    writeFile(schemes + "/recent/entries.txt", "games\t/mnt/sd/a.gpe\nend\n");
    writeFile(schemes + "/recent/entries.txt.new", "games\t/mnt/sd/b.gpe\nend\n");
    const CommandRun update = cardTree("new");
    ASSERT_EQ(0, update.status) << update.output;
    EXPECT_EQ("recent 2\n", schemeFile("recent/scheme.txt"));
    EXPECT_EQ("games\t/mnt/sd/a.gpe\nend\n", schemeFile("recent/entries.txt"));
    EXPECT_EQ("games\t/mnt/sd/b.gpe\nend\n", schemeFile("recent/entries.txt.new"));
    EXPECT_FALSE(says(update, "entries.txt")) << update.output;
    EXPECT_EQ(std::string::npos, schemeFile(".shipped-files").find("entries.txt"));
}
