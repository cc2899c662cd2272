// The launch cycle end to end: the shell hands over through its launch script, the program
// runs with its output captured, and the shell comes back with the program's exit code.
#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/support/ExpectedLaunchScript.h"

namespace {

// The scheme line holds the name from scheme.txt ("Games"), not the directory name ("games").
// Index -1 is what leaving without starting a file writes; starting the first file writes 0
// instead.
const char* const stateAfterLeavingGames =
    "# This is automatically generated and overwritten by Vaxil\n"
    "scheme Games\n"
    "index  -1\n";

// A file whose path holds a blank, a single quote, a dollar sign and a semicolon.
const char* const awkwardFile = "my games/it's $5; ok.mod";
// This is awkwardFile under the card's mount point /mnt/sd, written out by hand, so the two must
// change together.
const char* const awkwardPath = "/mnt/sd/my games/it's $5; ok.mod";
// Each word is single-quoted, which keeps the blank, $5 and the semicolon literal. A single quote
// cannot appear inside such quotes, so it's becomes it'\''s: close the quotes, add an escaped
// quote, open them again.
const char* const awkwardCommandLine =
    "'/mnt/sd/apps/player.gpe' '/mnt/sd/my games/it'\\''s $5; ok.mod'";

// The scheme has no arguments line, so the chosen file's path is the player's only argument. The
// status 7 is non-zero so that a test can recognise it as the player's own.
void addMusicScheme(Scenario& scenario)
{
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.cardProgram("apps/player.gpe", CardProgram{7, "playing\n", "", true});
    scenario.cardFile(awkwardFile, "tune\n");
}

}  // namespace

TEST(LaunchCycle, LeavingHandsOverToTheStockMenuAndTheShellComesBackWithItsExitCode)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.scheme("games", "name Games\napplication *\nextension .gpe\n");
    // The first start of the stock menu fails with status 3, which brings the shell back; the
    // second start ends the cycle.
    scenario.stockMenu(1, 3);
    scenario.visit({"down L", "down R"});
    // The shell returns with status 3 and so opens on the failure notice. B has to dismiss it
    // before L + R can leave.
    scenario.visit({"press B", "down L", "down R"});

    RunResult result = scenario.run();

    // The whole log is compared, so the order of the steps counts too. The first visit finds no
    // state file and mounts the tmpfs; the second finds both in place. The second also loads
    // popup.ttf and the colours before it reads the state, because the notice comes first. None of
    // the stock menu's output may appear here, since the launch script captures it.
    EXPECT_EQ(result.stdoutText,
              "Determining executable directory... ok.\n"
              "Creating tmpfs filesystem on /tmp/shm_vaxil... ok.\n"
              "Initializing SDL... ok.\n"
              "Setting video mode... ok.\n"
              "Reading dictionary /tmp/vaxil/vaxilschemes/games/scheme.txt... ok.\n"
              "Reading dictionary /tmp/shm_vaxil/state... not found.\n"
              "Loading image /tmp/vaxil/vaxilschemes/_/background.png... not found.\n"
              "Reading dictionary /tmp/vaxil/vaxilschemes/_/colors.txt... not found.\n"
              "Loading image /tmp/vaxil/vaxilschemes/games/menuicon.png... not found.\n"
              "Loading font /tmp/vaxil/vaxilschemes/_/menu.ttf... ok.\n"
              "Writing state file /tmp/shm_vaxil/state...ok.\n"
              "Creating tmpfs filesystem on /tmp/shm_vaxil... already mounted.\n"
              "Writing launch script... ok.\n"
              "Dropping back to '/usr/gp2x/gp2xmenu' in /usr/gp2x\n"
              "Determining executable directory... ok.\n"
              "Creating tmpfs filesystem on /tmp/shm_vaxil... already mounted.\n"
              "Initializing SDL... ok.\n"
              "Setting video mode... ok.\n"
              "Reading dictionary /tmp/vaxil/vaxilschemes/games/scheme.txt... ok.\n"
              "Loading font /tmp/vaxil/vaxilschemes/_/popup.ttf... ok.\n"
              "Reading dictionary /tmp/vaxil/vaxilschemes/_/colors.txt... not found.\n"
              "Reading dictionary /tmp/shm_vaxil/state... ok.\n"
              "Loading image /tmp/vaxil/vaxilschemes/_/background.png... not found.\n"
              "Loading image /tmp/vaxil/vaxilschemes/games/menuicon.png... not found.\n"
              "Loading font /tmp/vaxil/vaxilschemes/_/menu.ttf... ok.\n"
              "Writing state file /tmp/shm_vaxil/state...ok.\n"
              "Creating tmpfs filesystem on /tmp/shm_vaxil... already mounted.\n"
              "Writing launch script... ok.\n"
              "Dropping back to '/usr/gp2x/gp2xmenu' in /usr/gp2x\n")
        << result.describe();
    EXPECT_EQ(result.stderrText, "");
    // The first start has no argument; the second carries the exit code of the program that ran in
    // between.
    EXPECT_EQ(result.visitCommandLines,
              (std::vector<std::string>{"/tmp/vaxil/vaxil", "/tmp/vaxil/vaxil 3"}));

    // What the second visit found: the script of the first, the stock menu's output, the state.
    EXPECT_EQ(result.visitShmFile(2, "launcher.sh"),
              expectedLaunchScript("'/usr/gp2x/gp2xmenu'", "'/tmp/vaxil/vaxil'"));
    EXPECT_EQ(result.fileMode("shm/launcher.sh"), 0755u);
    EXPECT_EQ(result.visitShmFile(2, "stdout.txt"), "stock menu: start 1\n");
    EXPECT_EQ(result.visitShmFile(2, "stderr.txt"), "stock menu: failing with status 3\n");
    EXPECT_EQ(result.visitShmFile(2, "state"), stateAfterLeavingGames);
    EXPECT_EQ(result.shmFile("state"), stateAfterLeavingGames);

    ASSERT_EQ(result.starts.size(), 2u);
    for (const ProgramStart& start : result.starts) {
        EXPECT_EQ(start.program, "/usr/gp2x/gp2xmenu");
        EXPECT_EQ(start.workingDirectory, "/usr/gp2x");
        // The script has to stay alive as the parent, because it passes on the exit code and
        // starts the shell again.
        EXPECT_EQ(start.parent, "launcher.sh");
        EXPECT_TRUE(start.arguments.empty());
    }
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    EXPECT_EQ(result.status, 128 + 9);  // the launch script, killed by the stock menu
    EXPECT_FALSE(result.inputUsedUp);
}

// From a card and a schemes tree to the started program, chosen with buttons.
struct LaunchCase {
    const char* name;
    // No case has a name line, so the state file must fall back to the directory name, "chosen".
    const char* schemeText;
    const char* chosenFile;  // on the card; the only file the scheme lists
    const char* program;
    // What the program receives after its own path, with the shell quoting already removed.
    std::vector<std::string> arguments;
    const char* workingDirectory;
    // The same command as quoted text, expected both in the log and in the launch script.
    const char* commandLine;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class ChosenFileLaunch : public ::testing::TestWithParam<LaunchCase> {};

// The first A opens the only scheme and the second starts its only file, so the same buttons serve
// every case. The command is checked twice, as quoted text in the log and script and as the
// arguments the program really got, which shows that the quoting survives the shell.
TEST_P(ChosenFileLaunch, StartsTheProgramWithTheComposedArgumentsThroughTheScript)
{
    REQUIRE_CONSOLE_STAND_IN();
    const LaunchCase& c = GetParam();
    Scenario scenario;
    scenario.scheme("chosen", c.schemeText);
    scenario.cardProgram("apps/player.gpe", CardProgram{0, "", "", true});
    // The chosen file is made runnable even when it ends in .mod, so one setup also serves the
    // case where it is the program itself.
    scenario.cardProgram(c.chosenFile, CardProgram{0, "", "", true});
    scenario.visit({"press A", "press A"});

    RunResult result = scenario.run();

    std::string chosenPath = std::string("/mnt/sd/") + c.chosenFile;
    EXPECT_NE(result.stdoutText.find("Selected " + chosenPath + "\n"), std::string::npos)
        << result.describe();
    EXPECT_NE(result.stdoutText.find(std::string("Dropping back to ") + c.commandLine + " in " +
                                     c.workingDirectory + "\n"),
              std::string::npos) << result.stdoutText;
    EXPECT_EQ(result.shmFile("launcher.sh"), expectedLaunchScript(c.commandLine, "'/tmp/vaxil/vaxil'"));
    // This must stop the test on failure, because starts[0] is read below.
    ASSERT_EQ(result.starts.size(), 1u) << result.describe();
    EXPECT_EQ(result.starts[0].program, c.program);
    EXPECT_EQ(result.starts[0].arguments, c.arguments);
    EXPECT_EQ(result.starts[0].workingDirectory, c.workingDirectory);
    EXPECT_EQ(result.starts[0].parent, "launcher.sh");
    EXPECT_EQ(result.shmFile("state"),
              "# This is automatically generated and overwritten by Vaxil\nscheme chosen\nindex  0\n");
}

// In Templates, %s becomes the whole path and the double blank yields no empty argument:
// "--file=%s  -v" gives exactly two. In ChosenFileIsTheProgram the -x is dropped, because with
// "application *" the file runs without arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenFileLaunch,
    ::testing::Values(
        LaunchCase{"PathAsTheOnlyArgument", "application player.gpe\nextension .mod\n",
                   awkwardFile, "/mnt/sd/apps/player.gpe", {awkwardPath}, "/mnt/sd/apps",
                   awkwardCommandLine},
        LaunchCase{"Templates", "application player.gpe\narguments --file=%s  -v\nextension .mod\n",
                   "b/it's.mod", "/mnt/sd/apps/player.gpe", {"--file=/mnt/sd/b/it's.mod", "-v"},
                   "/mnt/sd/apps", "'/mnt/sd/apps/player.gpe' '--file=/mnt/sd/b/it'\\''s.mod' '-v'"},
        LaunchCase{"ChosenFileIsTheProgram", "application *\narguments -x\nextension .gpe\n",
                   "my games/it's $5; ok.gpe", "/mnt/sd/my games/it's $5; ok.gpe", {},
                   "/mnt/sd/my games", "'/mnt/sd/my games/it'\\''s $5; ok.gpe'"}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

// With no place for the state file or the script, the shell must still start the program, but it
// gives up capturing the output and coming back afterwards.
TEST(LaunchCycle, WithoutTheMemoryFileSystemTheProgramStartsDirectlyWithTheSameArgument)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addMusicScheme(scenario);
    scenario.shmUnavailable();
    scenario.visit({"press A", "press A"});

    RunResult result = scenario.run();

    // The failed state file must not stop the launch, and the command is logged in its quoted form
    // although no script will run it.
    std::string handOver = std::string("Selected ") + awkwardPath + "\n"
        "Writing state file /tmp/shm_vaxil/state...failed.\n"
        "Creating tmpfs filesystem on /tmp/shm_vaxil...  unable to create directory.\n"
        "BSOD protection not available.\n"
        "Dropping back to " + awkwardCommandLine + " in /mnt/sd/apps\n"
        "playing\n";  // the program's own output, not captured
    const std::string& out = result.stdoutText;
    // Without this guard a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw.
    ASSERT_GE(out.size(), handOver.size()) << result.describe();
    EXPECT_EQ(out.substr(out.size() - handOver.size()), handOver) << result.describe();
    // The mount is already tried at startup, and its failure there must not keep SDL from
    // starting.
    EXPECT_NE(out.find("Determining executable directory... ok.\n"
                       "Creating tmpfs filesystem on /tmp/shm_vaxil...  unable to create directory.\n"
                       "Initializing SDL... ok.\n"),
              std::string::npos);

    ASSERT_EQ(result.starts.size(), 1u);
    EXPECT_EQ(result.starts[0].program, "/mnt/sd/apps/player.gpe");
    // The path arrives unquoted, just as it does through the script in PathAsTheOnlyArgument.
    EXPECT_EQ(result.starts[0].arguments, std::vector<std::string>{awkwardPath});
    EXPECT_EQ(result.starts[0].workingDirectory, "/mnt/sd/apps");
    EXPECT_NE(result.starts[0].parent, "launcher.sh");
    // The program replaced the shell: its status is the run's, and nothing restarted the shell.
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(result.visitCommandLines.size(), 1u);
}
