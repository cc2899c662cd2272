// A hostile card and schemes tree end to end: odd names, paths at the system's limit, unreadable
// directories, link cycles, FIFOs and device nodes, damaged images, fonts and dictionaries.
// The shell starts, every screen works, only what the user chose is launched, and every path
// reaches the launched program byte for byte.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"

namespace {

// Programs that the shell would run if it let a name reach the launch script unquoted.
const std::string injection = "\"$CONSOLE_TOOL\" record 0 INJECTED";

// File names for the scheme that passes each chosen path to a recording program.
const std::vector<std::string> oddNames = {
    "blank name.odd",
    "it's a 'quote'.odd",
    "double \"quote\".odd",
    "$HOME and ${PATH}.odd",
    "semi;colon & amp | pipe > out.odd",
    "back`tick`.odd",
    "back\\slash\\n.odd",
    "line\nfeed.odd",
    "carriage\rreturn.odd",
    "tab\there.odd",
    "high \xC3\xA9\xFF\x80\xFE.odd",
    "%s %n %x %% %.odd",
    "*?[a].odd",
    "-n.odd",
    " leading blank.odd",
    "~tilde.odd",
    "x;" + injection + ";.odd",
    "$(" + injection + ").odd",
    "`" + injection + "`.odd",
    "'; " + injection + "; '.odd",
    "\n" + injection + "\n.odd",
};

const std::string oddDirectory = "odd dir $x;`y`'\"\\\n\xE9";

// Sixteen directories of 250 bytes below /mnt/sd/deep: their path is 4029 bytes with its slash.
std::vector<std::string> deepDirectories()
{
    std::vector<std::string> directories{"deep"};
    for (char c = 'a'; c < 'a' + 16; ++c)
        directories.push_back(std::string(250, c));
    return directories;
}

const std::string nearLimitName = std::string(56, 'n') + ".odd";  // a path of 4089 bytes
const std::string overLimitName = std::string(196, 'o') + ".odd"; // a path of 4229 bytes

class HostileCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_CONSOLE_STAND_IN();
        std::string whyNot = toolMissing(withoutModeOverride()[0]);
        if (!whyNot.empty())
            GTEST_SKIP() << whyNot << " (needed so that mode bits bind root)";
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // A tree beyond PATH_MAX from an earlier run would stop the scenario from clearing.
        removeTree(std::string(VAXIL_BINARY_DIR) + "/e2e-scenarios/" + test->test_suite_name() +
                   "." + test->name());
        scenario.reset(new Scenario());
        card = scenario->directory + "/card";
        schemes = scenario->directory + "/schemes";
        buildCard();
        buildSchemes();
        runShellUnder(*scenario, withoutModeOverride());
    }

    void TearDown() override
    {
        if (scenario)
            removeTree(card + "/deep");
    }

    // Paths the "Odd" scheme lists, as the shell sees them.
    std::set<std::string> expectedOddPaths() const { return oddPaths; }

    void oddFile(const std::string& relativePath)
    {
        scenario->cardFile(relativePath, "content\n");
        oddPaths.insert("/mnt/sd/" + relativePath);
    }

    void buildCard()
    {
        scenario->cardFile("apps/rec.gpe", recordingProgram(0), 0755);
        scenario->cardFile("apps/big.gpe",
                           recordingProgram(1, "cat /mnt/sd/data/noise.err >&2\n"), 0755);
        for (const std::string& name : oddNames)
            oddFile(name);
        oddFile(oddDirectory + "/inner 'q'.odd");
        buildSpecialFiles();
        buildIcons();
        buildLinks();
        buildUnreadableDirectories();
        buildDeepTree();
        buildPrograms();
    }

    void buildSpecialFiles()
    {
        makeFifo(card + "/fifo.odd");
        makeCharacterDevice(card + "/device.odd", 1, 3);
        oddPaths.insert("/mnt/sd/fifo.odd");
        oddPaths.insert("/mnt/sd/device.odd");
    }

    // Each file's icon is something no image can be read from.
    void buildIcons()
    {
        for (const char* stem : {"zero icon", "pipe icon", "bad icon", "cut icon", "huge icon",
                                 "dir icon", "locked icon"})
            oddFile(std::string(stem) + ".odd");
        makeCharacterDevice(card + "/zero icon.png", 1, 5);
        makeFifo(card + "/pipe icon.png");
        scenario->cardFile("bad icon.png", "\x89PNG\r\n\x1A\nthis is not an image");
        scenario->cardFile("cut icon.png", truncatedPng());
        scenario->cardFile("huge icon.png", hugeDimensionPng());
        makeDirectory(card + "/dir icon.png");
        scenario->cardFile("locked icon.png", smallPng(), 0);
    }

    // A walk that followed these without care would never end or would list files twice.
    void buildLinks()
    {
        oddFile("cycle/in cycle.odd");
        scenario->cardLink("cycle/again", "..");
        scenario->cardLink("cycle/self", ".");
        scenario->cardLink("alias", "cycle");
        oddPaths.insert("/mnt/sd/alias/in cycle.odd");
        scenario->cardLink("dangling.odd", "/nonexistent/target.odd");
        scenario->cardLink("loop one.odd", "loop two.odd");
        scenario->cardLink("loop two.odd", "loop one.odd");
        for (const char* link : {"dangling.odd", "loop one.odd", "loop two.odd"})
            oddPaths.insert(std::string("/mnt/sd/") + link);
    }

    void buildUnreadableDirectories()
    {
        scenario->cardFile("secret/hidden.odd", "content\n");
        makeDirectory(card + "/secret", 0);
        scenario->cardFile("listless/unseen.odd", "content\n");
        makeDirectory(card + "/listless", 0111);
    }

    // A file whose path is just within PATH_MAX, one beyond it (listed: its stat fails, so it
    // counts as a file), and a directory beyond it, which cannot be entered.
    void buildDeepTree()
    {
        std::vector<std::string> deep = deepDirectories();
        oddPaths.insert("/mnt/sd/" + makeDeepFile(card, deep, nearLimitName, "content\n"));
        oddPaths.insert("/mnt/sd/" + makeDeepFile(card, deep, overLimitName, "content\n"));
        std::vector<std::string> beyond = deep;
        beyond.push_back(std::string(100, 'b'));
        makeDeepFile(card, beyond, "unreachable.odd", "content\n");
        nearLimitProgram =
            "/mnt/sd/" + makeDeepFile(card, deep, "near.run", recordingProgram(0), 0755);
    }

    // Programs of the scheme whose chosen file is itself started.
    void buildPrograms()
    {
        for (const std::string& path : {oddDirectory + "/my prog's $1;`x`\\\n.run",
                                        std::string("-plain.run")}) {
            scenario->cardFile(path, recordingProgram(0), 0755);
            programPaths.insert("/mnt/sd/" + path);
        }
        programPaths.insert(nearLimitProgram);
        scenario->cardFile("data/noise.err", noise());
        scenario->cardFile("data/one.big", "content\n");
    }

    // Ten lines of a megabyte each, with a zero byte and bytes above 127 among them.
    static std::string noise()
    {
        std::string text;
        for (int line = 0; line < 10; ++line) {
            std::string row(1 << 20, static_cast<char>('a' + line));
            row[1000] = '\0';
            row[2000] = '\xE9';
            row.back() = '\n';
            text += row;
        }
        return text;
    }

    void buildSchemes()
    {
        std::string junk(1 << 20, 'x');
        // CR LF endings, a zero byte, a megabyte line and a later duplicate key.
        scenario->scheme("odd", "name Odd\r\napplication rec.gpe\r\n"
                                "arguments --file=%s %s %%s 100%%\r\nextension .odd\r\n"
                                "# a comment" + std::string(1, '\0') + "hidden\r\n" + junk +
                                    "\r\nname Ignored\r\n");
        scenario->scheme("self", "name Self\napplication *\nextension .run\n");
        scenario->scheme("big", "name Big\napplication big.gpe\nextension .big\n");
        scenario->scheme("All Files $x;`y`'\\", "");
        scenario->scheme("huge", "name " + std::string(1 << 20, 'N') + "\nextension .none\n");
        scenario->scheme(std::string(255, 'L'), "name Long\nextension .none\n");
        scenario->scheme("gone", "application missing.gpe\n");
        scenario->scheme("locked", "name Locked\n");
        makeDirectory(schemes + "/locked", 0);
        scenario->schemeFile("zero", "menuicon.png", smallPng());
        makeCharacterDevice(schemes + "/zero/scheme.txt", 1, 5);
        scenario->schemeFile("fifo", "menuicon.png", truncatedPng());
        makeFifo(schemes + "/fifo/scheme.txt");
        buildSchemeResources();
    }

    void buildSchemeResources()
    {
        makeFifo(schemes + "/self/menuicon.png");
        makeCharacterDevice(schemes + "/self/background.png", 1, 5);
        makeFifo(schemes + "/self/colors.txt");
        scenario->schemeFile("odd", "menuicon.png", hugeDimensionPng());
        scenario->schemeFile("odd", "colors.txt", "background_color zz\r\nfilelist_text 0x\0\r\n");
        makeDirectory(schemes + "/All Files $x;`y`'\\/menuicon.png");
        scenario->schemeFile("_", "background.png", "\x89PNG\r\n\x1A\nthis is not an image");
        scenario->schemeFile("_", "defaultfileicon.png", truncatedPng());
        scenario->schemeFile("_", "colors.txt", "box_color " + std::string(1 << 20, 'f') +
                                                    "\r\nselection_color 12345678\r\n");
        writeFile(schemes + "/plain", "name Plain\n");  // a file, not a scheme directory
    }

    std::unique_ptr<Scenario> scenario;
    std::string card;
    std::string schemes;
    std::string nearLimitProgram;
    std::set<std::string> oddPaths;
    std::set<std::string> programPaths;
};

const int acceptedSchemes = 8;  // odd, self, big, All Files, huge, long, zero, fifo

// After the visits that launch: every scheme's file list, the browser menu, every cell of the
// main menu and the system menu, then leaving.
std::vector<std::string> tourOfEveryScreen()
{
    std::vector<std::string> steps;
    for (int i = 0; i <= acceptedSchemes; ++i)
        steps.insert(steps.end(), {"press R", "press DOWN", "press UP"});
    steps.insert(steps.end(), {"press START", "shot browser-menu", "press X", "press X"});
    for (int i = 0; i < acceptedSchemes; ++i)
        steps.insert(steps.end(), {"press RIGHT", "shot menu-" + std::to_string(i)});
    steps.insert(steps.end(), {"press START", "shot system-menu", "press X", "down L", "down R"});
    return steps;
}

// One visit per listed file: each restart resumes on the file just launched, DOWN goes to the
// next one, and A launches it.
void launchEveryFile(Scenario& scenario, const std::string& schemeName, std::size_t count)
{
    scenario.shmFile("state", "scheme " + schemeName + "\nindex 0\n");
    scenario.visit({"press A"});
    for (std::size_t i = 1; i < count; ++i)
        scenario.visit({"press DOWN", "press A"});
    scenario.visit(tourOfEveryScreen());
}

void expectCleanEnd(const RunResult& result)
{
    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu") << result.describe();
    EXPECT_EQ(result.startsOf("/usr/gp2x/gp2xmenu"), 1);
    EXPECT_EQ(result.startsOf("INJECTED"), 0) << "a file name ran as a command";
    EXPECT_EQ(result.stderrText.find("Oops"), std::string::npos) << result.stderrText;
}

}  // namespace

TEST_F(HostileCard, EveryChosenPathReachesTheProgramUnchangedAndEveryScreenWorks)
{
    const std::set<std::string> expected = expectedOddPaths();
    launchEveryFile(*scenario, "Odd", expected.size());

    RunResult result = scenario->run(240);

    expectCleanEnd(result);
    std::vector<RecordedLaunch> launches = recordedLaunches(result);
    std::set<std::string> delivered;
    for (const RecordedLaunch& launch : launches) {
        EXPECT_EQ(launch.program, "/mnt/sd/apps/rec.gpe");
        EXPECT_EQ(launch.workingDirectory, "/mnt/sd/apps");
        ASSERT_EQ(launch.arguments.size(), 4u);
        const std::string& path = launch.arguments[1];
        EXPECT_EQ(launch.arguments, (std::vector<std::string>{"--file=" + path, path, "%s", "100%"}));
        delivered.insert(path);
    }
    EXPECT_EQ(launches.size(), expected.size()) << "each file is launched once";
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(result.visitCommandLines.size(), expected.size() + 1);
}

TEST_F(HostileCard, ProgramsWithOddPathsStartInTheirOwnDirectory)
{
    launchEveryFile(*scenario, "Self", programPaths.size());

    RunResult result = scenario->run(120);

    expectCleanEnd(result);
    std::set<std::string> started;
    for (const RecordedLaunch& launch : recordedLaunches(result)) {
        std::string::size_type slash = launch.program.rfind('/');
        EXPECT_EQ(launch.workingDirectory, launch.program.substr(0, slash));
        EXPECT_TRUE(launch.arguments.empty());
        started.insert(launch.program);
    }
    EXPECT_EQ(started, programPaths);
    EXPECT_EQ(recordedLaunches(result).size(), programPaths.size());
}

TEST_F(HostileCard, TenMegabytesOfErrorOutputOpenScrollAndCloseInTheTextView)
{
    scenario->shmFile("state", "scheme Big\nindex 0\n");
    scenario->visit({"press A"});
    scenario->visit({"press SELECT", "down DOWN", "idle 300", "up DOWN", "down RIGHT", "idle 300",
                     "up RIGHT", "shot view", "press B", "press X", "down L", "down R"});

    RunResult result = scenario->run(180);

    expectCleanEnd(result);
    EXPECT_EQ(result.visitShmFile(2, "stderr.txt").size(), 10u << 20);
    EXPECT_EQ(recordedLaunches(result).size(), 1u) << "closing the view launches nothing";
    EXPECT_EQ(result.visitCommandLines,
              (std::vector<std::string>{"/tmp/vaxil/vaxil", "/tmp/vaxil/vaxil 1"}));
}
