// Damaged files in the memory file system, scheme names the state file cannot hold, damaged
// fonts and a shell that lives in an oddly named directory, end to end.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"

namespace {

const std::vector<std::string> musicFiles = {"/mnt/sd/a.mod", "/mnt/sd/b.mod", "/mnt/sd/c.mod"};

void addMusic(Scenario& scenario, int exitStatus = 0)
{
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.cardFile("apps/player.gpe", recordingProgram(exitStatus), 0755);
    for (const char* name : {"a.mod", "b.mod", "c.mod"})
        scenario.cardFile(name, "tune\n");
}

std::vector<std::string> launchedFiles(const RunResult& result)
{
    std::vector<std::string> files;
    for (const RecordedLaunch& launch : recordedLaunches(result))
        files.push_back(launch.arguments.empty() ? "" : launch.arguments[0]);
    return files;
}

// Leaves from whichever screen is shown: L + R in a file list goes back to the main menu,
// L + R there leaves.
const std::vector<std::string> leaveFromAnyScreen = {"down L", "down R", "up L", "up R",
                                                     "down L", "down R"};

enum StateShape { Text, Fifo, Directory };

struct DamagedState {
    const char* name;
    StateShape shape;
    std::string contents;
    std::vector<std::string> buttons;  // the first visit's
    bool opensBrowser;                 // the saved place is a file list, with no file focused
};

void PrintTo(const DamagedState& d, std::ostream* out) { *out << d.name; }

class DamagedStateFile : public ::testing::TestWithParam<DamagedState> {};

}  // namespace

// A file list opened from a damaged index focuses nothing: A starts nothing until DOWN.
TEST_P(DamagedStateFile, StartsOnAScreenWhereOnlyTheChosenFileIsLaunched)
{
    REQUIRE_CONSOLE_STAND_IN();
    const DamagedState& c = GetParam();
    Scenario scenario;
    addMusic(scenario);
    scenario.shmFile("state", c.contents);
    std::string statePath = scenario.directory + "/shm/state";
    if (c.shape == Fifo)
        makeFifo(statePath);
    if (c.shape == Directory) {
        removeTree(statePath);
        makeDirectory(statePath);
    }
    std::vector<std::string> steps = c.buttons;
    steps.insert(steps.end(), {"press DOWN", "press A"});
    scenario.visit(steps);
    scenario.visit(leaveFromAnyScreen);

    RunResult result = scenario.run();

    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    // Only the release of the launching A is left over; an earlier launch leaves more.
    EXPECT_NE(readFile(result.outputDirectory + "/input.log")
                  .find("visit 1 ended with 1 step(s) unused"),
              std::string::npos) << "a launch came before DOWN:\n" << result.describe();
    std::vector<std::string> launched = launchedFiles(result);
    ASSERT_EQ(launched.size(), 1u) << result.describe();
    EXPECT_NE(std::find(musicFiles.begin(), musicFiles.end(), launched[0]), musicFiles.end());
    if (!c.opensBrowser)
        EXPECT_EQ(launched[0], "/mnt/sd/b.mod") << "main menu, A opens the list, DOWN, A";
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    if (c.shape != Directory)
        EXPECT_EQ(result.visitShmFile(2, "state"),
                  "# This is automatically generated and overwritten by Vaxil\n"
                  "scheme Music\nindex  " +
                      std::to_string(std::find(musicFiles.begin(), musicFiles.end(), launched[0]) -
                                     musicFiles.begin()) +
                      "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStateFile,
    ::testing::Values(
        DamagedState{"Binary", Text, std::string("\x80\xFF\0\r\n\xFE\n\n\x01 \x02\r", 13),
                     {"press A"}, false},
        DamagedState{"NegativeIndex", Text, "scheme Music\nindex -5\n", {"press A"}, true},
        DamagedState{"HugeIndex", Text, "scheme Music\nindex  99999999999999999999\n",
                     {"press A"}, true},
        DamagedState{"HugeNegativeIndex", Text, "scheme Music\nindex -99999999999999999999\n",
                     {"press A"}, true},
        DamagedState{"LargestInt", Text, "scheme Music\nindex 2147483647\n", {"press A"}, true},
        DamagedState{"Fifo", Fifo, "", {"press A"}, false},
        DamagedState{"Directory", Directory, "", {"press A"}, false}),
    [](const ::testing::TestParamInfo<DamagedState>& info) { return std::string(info.param.name); });

// Only root can put a FIFO into the memory file system, but a reader that opened it would wait
// for a writer for ever; the error output is read like every other file the shell expects.
TEST(HostileShm, AFifoInPlaceOfTheErrorOutputIsNoErrorOutput)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addMusic(scenario);
    scenario.shmFile("stderr.txt", "");
    makeFifo(scenario.directory + "/shm/stderr.txt");
    scenario.visit(leaveFromAnyScreen);

    RunResult result = scenario.run(20);

    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu") << result.describe();
}

// A display name with a line feed, a final carriage return or a leading blank cannot be read
// back from the state file; after a launch from such a scheme the shell resumes on the main
// menu, never in the list of another scheme (here one whose name the line feed would forge).
class UnstorableSchemeName : public ::testing::TestWithParam<std::string> {};

TEST_P(UnstorableSchemeName, ResumesOnTheMainMenu)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addMusic(scenario);
    scenario.scheme(GetParam(), "application player.gpe\nextension .odd\n");
    scenario.cardFile("only.odd", "tune\n");
    // Music selected; with two schemes R selects the other one whatever the listing order.
    scenario.shmFile("state", "scheme Music\nindex -1\n");
    scenario.visit({"press R", "press A", "press A"});
    // On the main menu L + R leaves at once; in a file list it only goes back to the menu.
    scenario.visit({"down L", "down R"});

    RunResult result = scenario.run();

    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_EQ(launchedFiles(result), std::vector<std::string>{"/mnt/sd/only.odd"})
        << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << "the second visit opened a file list:\n"
                                     << result.describe();
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
}

INSTANTIATE_TEST_SUITE_P(Names, UnstorableSchemeName,
                         ::testing::Values("Music\nindex  5", "Music\r", " Music"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return std::string(info.index == 0 ? "LineFeed"
                                                : info.index == 1 ? "FinalCarriageReturn"
                                                                  : "LeadingBlank");
                         });

// A damaged font that the shell needs takes the fatal-error path: the message on standard error
// and in the text view, then the pending launch (here the stock menu; the chosen file never
// starts, since the failure came before its launch was prepared).
struct DamagedFont {
    const char* name;
    const char* font;
    std::size_t length;
};

void PrintTo(const DamagedFont& d, std::ostream* out) { *out << d.name; }

class DamagedSharedFont : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(DamagedSharedFont, EndsThroughTheFatalErrorPathAndHandsOver)
{
    REQUIRE_CONSOLE_STAND_IN();
    const DamagedFont& c = GetParam();
    Scenario scenario;
    addMusic(scenario);
    std::string fontPath = scenario.directory + "/schemes/_/" + c.font;
    writeFile(fontPath, readFile(fontPath).substr(0, c.length));
    scenario.visit({"press A", "press A", "shot oops", "press B"});

    RunResult result = scenario.run();

    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_NE(result.stderrText.find("Oops! A critical error occurred. Vaxil\ncannot continue.\n\n"
                                     "The following error occurred:\n\nCouldn't load " +
                                     std::string(c.font) + "\n"),
              std::string::npos)
        << result.describe();
    EXPECT_TRUE(recordedLaunches(result).empty());
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu") << result.describe();
    EXPECT_EQ(result.startsOf("/usr/gp2x/gp2xmenu"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSharedFont,
    ::testing::Values(DamagedFont{"EmptyPopupFont", "popup.ttf", 0},
                      DamagedFont{"PopupFontHeaderOnly", "popup.ttf", 12},
                      DamagedFont{"PopupFontCutAt4k", "popup.ttf", 4096},
                      DamagedFont{"MenuFontCutAt4k", "menu.ttf", 4096}),
    [](const ::testing::TestParamInfo<DamagedFont>& info) { return std::string(info.param.name); });

// The program path in the launch script and the start script is quoted: a shell directory with
// blanks, quotes, a line feed and a backslash still restarts and installs.
TEST(HostileShellDirectory, RestartsAfterALaunchAndInstallsItsStartScript)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::string directory = "shell dir 'q' $x;`y`\n\\";
    Scenario scenario;
    addMusic(scenario, 3);
    scenario.shellOnCard(directory);
    scenario.visit({"press A", "press A"});
    scenario.visit({"press B", "press X", "press START", "press DOWN", "press A", "down L",
                    "down SELECT", "up SELECT", "up L", "press A", "down L", "down R"});

    RunResult result = scenario.run();

    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_EQ(result.visitCommandLines.size(), 2u) << result.describe();
    EXPECT_EQ(launchedFiles(result), std::vector<std::string>{"/mnt/sd/a.mod"});
    const std::string quoted = "'/mnt/sd/shell dir '\\''q'\\'' $x;`y`\n\\/vaxil'";
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), "#!/bin/sh\n"
                                           "if [ -f " + quoted + " ]; then\n"
                                           "    exec " + quoted + "\n"
                                           "else\n"
                                           "    cd /usr/gp2x\n"
                                           "    exec /usr/gp2x/gp2xmenu_classic\n"
                                           "fi\n");
    EXPECT_EQ(result.gp2xFile("gp2xmenu_classic"), Scenario::stockMenuScript());
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu_classic") << result.describe();
}
