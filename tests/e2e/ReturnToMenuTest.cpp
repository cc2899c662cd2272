// A console with the shell installed as its menu, booted through /usr/gp2x/gp2xmenu, always
// leads back to a working menu: after a fatal error, with no schemes, with a memory file system
// that a program's output filled, and with anything but files planted at the shell's own names.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"

namespace {

const std::string classicShell = "/usr/gp2x/gp2xmenu_classic";
const std::string stateComment = "# This is automatically generated and overwritten by Vaxil\n";
const std::string oops = "Oops! A critical error occurred.";

void addMusic(Scenario& scenario, const std::string& program = recordingProgram(0))
{
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.cardFile("apps/player.gpe", program, 0755);
    for (const char* name : {"a.mod", "b.mod", "c.mod"})
        scenario.cardFile(name, "tune\n");
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

std::vector<std::string> launchedFiles(const RunResult& result)
{
    std::vector<std::string> files;
    for (const RecordedLaunch& launch : recordedLaunches(result))
        files.push_back(launch.arguments.empty() ? "" : launch.arguments[0]);
    return files;
}

struct Trap {
    const char* name;
    std::function<void(Scenario&)> fault;
    std::vector<std::string> secondVisit;  // once started again from the stock menu
    bool reportsAgain;                     // the fault shows again, rather than the main menu
    int fatalErrors;                       // Oops messages on standard error in all
};

class FaultOnAnInstalledConsole : public ::testing::TestWithParam<Trap> {};

}  // namespace

// One button leads from the report to the stock menu; the shell starts again only when the
// stock menu (the user) starts it; then it shows its report once more only where the fault
// is still in the way.
TEST_P(FaultOnAnInstalledConsole, ReachesTheStockMenuWithoutALoop)
{
    REQUIRE_CONSOLE_STAND_IN();
    const Trap& c = GetParam();
    Scenario scenario;
    scenario.installed();
    addMusic(scenario);
    c.fault(scenario);
    scenario.visit({"shot report", "press B"});
    std::vector<std::string> second{"shot again"};
    second.insert(second.end(), c.secondVisit.begin(), c.secondVisit.end());
    scenario.visit(second);
    scenario.visit(c.secondVisit);  // after switching the console off and on
    scenario.stockMenu(1, 0);
    scenario.boot(2);

    RunResult result = scenario.run();

    ASSERT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    // Two boots and one return from the stock menu: three visits, three stock menu starts.
    EXPECT_EQ(result.visitCommandLines,
              (std::vector<std::string>{"/tmp/vaxil/vaxil", "/tmp/vaxil/vaxil 0", "/tmp/vaxil/vaxil"}))
        << result.describe();
    EXPECT_EQ(result.startsOf(classicShell), 3) << result.describe();
    EXPECT_EQ(result.startsOf("/usr/gp2x/gp2xmenu"), 0);
    EXPECT_EQ(result.cycleEndedBy, classicShell);
    EXPECT_EQ(occurrences(result.stdoutText,
                          "Dropping back to '/usr/gp2x/gp2xmenu_classic' in /usr/gp2x\n"), 3)
        << result.describe();
    EXPECT_EQ(occurrences(result.stderrText, oops), c.fatalErrors) << result.describe();
    EXPECT_EQ(readFile(result.shotPath("report")) == readFile(result.shotPath("again")),
              c.reportsAgain);
    EXPECT_TRUE(recordedLaunches(result).empty());
    if (c.fatalErrors == 0)
        EXPECT_EQ(result.stderrText, "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultOnAnInstalledConsole,
    ::testing::Values(
        Trap{"MissingMenuFont", [](Scenario& s) { s.removeSharedFile("menu.ttf"); },
             {"press B"}, true, 3},
        // The saved place is a file list, which needs the missing font; the fatal path
        // forgets it, so the next start opens on the main menu (L + R there leaves).
        Trap{"MissingFilesFontWithASavedPlace",
             [](Scenario& s) {
                 s.removeSharedFile("files.ttf");
                 s.shmFile("state", "scheme Music\nindex  1\n");
             },
             {"down L", "down R"}, false, 1},
        Trap{"NoSchemesDirectory", [](Scenario& s) { s.noSchemesDirectory(); }, {"press B"}, true, 0},
        Trap{"NoSchemesApplicationOnTheCard",
             [](Scenario& s) { std::filesystem::remove(s.directory + "/card/apps/player.gpe"); },
             {"press B"}, true, 0}),
    [](const ::testing::TestParamInfo<Trap>& info) { return std::string(info.param.name); });

// Restoring during a visit makes leaving start /usr/gp2x/gp2xmenu, which is by then the stock
// menu: the classic name is gone.
TEST(DefaultLaunch, AfterRestoringExitStartsTheStockMenuUnderItsOwnName)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.installed();
    addMusic(scenario);
    // RESTORE CLASSIC SHELL and its notice, then EXIT VAXIL, which is offered again.
    scenario.visit({"press START", "press DOWN", "press DOWN", "press A", "press A",
                    "press START", "press DOWN", "press DOWN", "press A"});
    scenario.boot();

    RunResult result = scenario.run();

    ASSERT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    EXPECT_NE(result.stdoutText.find("Dropping back to '/usr/gp2x/gp2xmenu' in /usr/gp2x\n"),
              std::string::npos) << result.describe();
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    EXPECT_EQ(result.gp2xFiles(), std::vector<std::string>{"gp2xmenu"});
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), Scenario::stockMenuScript());
}

// Installing makes leaving start the stock menu under its classic name.
TEST(DefaultLaunch, AfterInstallingLeavingStartsTheClassicName)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.program(VAXIL_INSTALL_PROBE, {});

    RunResult result = scenario.run();

    EXPECT_EQ(result.stdoutText, "installAsDefaultShell returned true\n"
                                 "leaving starts /usr/gp2x/gp2xmenu_classic in /usr/gp2x\n")
        << result.describe();
    EXPECT_EQ(result.gp2xFile("gp2xmenu_classic"), Scenario::stockMenuScript());
}

namespace {

// Booted: the first song, then the second one from the list the shell comes back to, then
// L and R together to leave; every press used.
RunResult bootAndLaunchTwoSongs(Scenario& scenario)
{
    scenario.visit({"press A", "press A"});
    scenario.visit({"press DOWN", "press A"});
    scenario.visit({"down L", "down R", "up L", "up R", "down L", "down R"});
    scenario.boot();
    RunResult result = scenario.run();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    return result;
}

}  // namespace

// The first program's output fills the memory file system (256 KB here; half the memory on the
// console). The state file and the launch script are still written, so the second program is
// started through the script and comes back, and so does the shell after it.
TEST(FullMemoryFileSystem, TheNextLaunchStillComesBack)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.installed();
    addMusic(scenario, recordingProgram(0, "yes 'chatty output' | head -c 409600\n"));
    scenario.shmSize("256k");
    RunResult result = bootAndLaunchTwoSongs(scenario);

    ASSERT_EQ(troubleIn(result), "") << result.describe();
    const std::size_t captured = result.visitShmFile(2, "stdout.txt").size();
    EXPECT_GT(captured, 200000u) << "the output did not fill the file system";
    EXPECT_LT(captured, 262144u);
    EXPECT_EQ(result.visitShmFile(3, "stdout.txt").size(), captured);
    EXPECT_EQ(launchedFiles(result), (std::vector<std::string>{"/mnt/sd/a.mod", "/mnt/sd/b.mod"}));
    EXPECT_EQ(result.visitCommandLines.size(), 3u) << result.describe();
    EXPECT_EQ(result.visitShmFile(3, "state"), stateComment + "scheme Music\nindex  1\n");
    EXPECT_EQ(occurrences(result.stdoutText, "...failed."), 0) << result.describe();
    EXPECT_EQ(occurrences(result.stdoutText, "BSOD protection not available."), 0);
    EXPECT_EQ(result.cycleEndedBy, classicShell);
}

namespace {

const char* const shellNames[] = {"stdout.txt", "stderr.txt", "launcher.sh", "launcher.sh.new",
                                  "state", "state.new"};

struct Planting {
    const char* name;
    bool link;  // a link to a directory on the card, rather than a directory
};

class PlantedAtAShellName
    : public ::testing::TestWithParam<std::tuple<const char*, Planting>> {};

}  // namespace

// Whatever the memory file system holds at the shell's names, launches come back and the
// place is saved; the directory a link points to, outside, keeps what it holds.
TEST_P(PlantedAtAShellName, LaunchesComeBackAndThePlaceIsSaved)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::string name = std::get<0>(GetParam());
    const Planting& planting = std::get<1>(GetParam());
    Scenario scenario;
    scenario.installed();
    addMusic(scenario);
    scenario.cardFile("kept/precious", "keep me\n");
    scenario.shmFile("placeholder", "");
    const std::string planted = scenario.directory + "/shm/" + name;
    if (planting.link)
        std::filesystem::create_directory_symlink("/mnt/sd/kept", planted);
    else
        writeFile(planted + "/inside/deeper", "planted\n");
    RunResult result = bootAndLaunchTwoSongs(scenario);

    ASSERT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_EQ(launchedFiles(result), (std::vector<std::string>{"/mnt/sd/a.mod", "/mnt/sd/b.mod"}))
        << result.describe();
    EXPECT_EQ(result.visitShmFile(3, "state"), stateComment + "scheme Music\nindex  1\n");
    EXPECT_EQ(occurrences(result.stdoutText, "BSOD protection not available."), 0)
        << result.describe();
    EXPECT_EQ(result.cycleEndedBy, classicShell);
    EXPECT_EQ(readFile(scenario.directory + "/card/kept/precious"), "keep me\n");
    EXPECT_EQ(result.stderrText, "");
}

// The first program leaves a directory at a name the shell writes, with a file system mounted
// inside it: clearing the name removes what is the memory file system's own and leaves the
// other file system, and what it holds, alone.
TEST(MountBelowAShellName, TheMountedFileSystemKeepsWhatItHolds)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.installed();
    addMusic(scenario, recordingProgram(0, "case \"$1\" in */a.mod)\n"
                                           "    mkdir -p /tmp/shm_vaxil/state.new/mounted\n"
                                           "    echo own > /tmp/shm_vaxil/state.new/own\n"
                                           "    mount -t tmpfs tmpfs /tmp/shm_vaxil/state.new/mounted\n"
                                           "    echo kept > /tmp/shm_vaxil/state.new/mounted/kept ;;\n"
                                           "esac\n"));
    RunResult result = bootAndLaunchTwoSongs(scenario);

    ASSERT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_EQ(launchedFiles(result), (std::vector<std::string>{"/mnt/sd/a.mod", "/mnt/sd/b.mod"}))
        << result.describe();
    EXPECT_FALSE(result.hasShmFile("state.new/own")) << result.describe();
    EXPECT_EQ(result.shmFile("state.new/mounted/kept"), "kept\n");
    EXPECT_EQ(result.cycleEndedBy, classicShell);
}

INSTANTIATE_TEST_SUITE_P(
    SixNames, PlantedAtAShellName,
    ::testing::Combine(::testing::ValuesIn(shellNames),
                       ::testing::Values(Planting{"Directory", false},
                                         Planting{"LinkToADirectory", true})),
    [](const ::testing::TestParamInfo<std::tuple<const char*, Planting>>& info) {
        std::string name = std::get<0>(info.param);
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name + "_" + std::get<1>(info.param).name;
    });
