// The console switched off at any point of a journey: each journey's file operations on the
// directories that live on a disk are traced with strace, every disk state a cut after each
// of them can leave is built (tests/e2e/fixtures/CrashStates.h states the model), and each
// state is booted in the console stand-in as the console boots it, with BusyBox's sh and
// killall. From every state the menu files are whole, the console boots a menu, the stock menu
// is reached from the shell with L+R at most twice and at most two starts of the shell, a boot
// without the card reaches the classic shell where the start script is the menu, and the next
// install or restore the shell offers succeeds, says so and leaves the files as it says.
//
// A journey of another file on a disk (on the card, say) is one more entry in `journeys`: its
// set-up and buttons, and the directories whose files it writes ("/mnt/sd/..." maps to the
// scenario's card, as /usr/gp2x and /tmp/shm_vaxil map to its menu files and memory file system).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/CrashStates.h"
#include "tests/e2e/fixtures/HostileFiles.h"
#include "tests/e2e/fixtures/MenuFiles.h"
#include "tests/e2e/fixtures/Trace.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const char* const menuDirectory = "/usr/gp2x";
const char* const memoryFileSystem = "/tmp/shm_vaxil";
const char* const card = "/mnt/sd";
const char* const stockMenu = "/usr/gp2x/gp2xmenu";
const char* const classicShell = "/usr/gp2x/gp2xmenu_classic";

// Where a disk directory's files are in a scenario's own directory.
std::map<std::string, std::string> hostDirectoriesOf(const std::string& scenarioDirectory,
                                                     const std::vector<std::string>& disks)
{
    const std::map<std::string, std::string> subdirectory = {
        {menuDirectory, "gp2x"}, {memoryFileSystem, "shm"}, {card, "card"}};
    std::map<std::string, std::string> directories;
    for (const std::string& disk : disks) {
        for (const auto& [root, below] : subdirectory)
            if (disk == root || disk.rfind(root + "/", 0) == 0)
                directories[disk] = scenarioDirectory + "/" + below + disk.substr(root.size());
    }
    return directories;
}

const std::vector<std::string> leaveFromAnyScreen = {"down L", "down R", "up L", "up R",
                                                     "down L", "down R"};
const std::vector<std::string> installing = {"press START", "press DOWN", "press A", "down L",
                                             "down SELECT", "up SELECT", "up L", "press A",
                                             "down L", "down R"};
const std::vector<std::string> restoring = {"press START", "press DOWN", "press DOWN", "press A",
                                            "press A", "down L", "down R"};

// The shell on the card, one scheme and its player, the console's menu files as given.
void console(Scenario& scenario)
{
    scenario.consoleShell();
    scenario.shellOnCard("vaxil");
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.cardFile("apps/player.gpe", recordingProgram(0), 0755);
    scenario.cardFile("a.mod", "tune\n");
    scenario.cardFile("b.mod", "tune\n");
}

void notInstalled(Scenario& scenario)
{
    scenario.gp2xFile("gp2xmenu", Scenario::stockMenuScript());
}

struct Journey {
    const char* name;
    std::function<void(Scenario&)> setUp;  // the console before the journey and the buttons
    const char* alwaysInjected;            // a fault in force for the whole run, or ""
    bool booted;                           // the console boots it, rather than starting the shell
    std::vector<std::string> disks;        // the directories whose files live on a disk
    int sampleSize;                        // combinations drawn at a cut that has more
    int shards;                            // tests its states are shared out among, run side by side
};

const Journey journeys[] = {
    {"InstallByLink", [](Scenario& s) { notInstalled(s); s.visit(installing); }, "", false,
     {menuDirectory}, 256, 1},
    {"InstallByCopy", [](Scenario& s) { notInstalled(s); s.visit(installing); },
     "link,linkat:error=EPERM", false, {menuDirectory}, 256, 2},
    {"Restore", [](Scenario& s) { s.installed(); s.visit(restoring); }, "", true, {menuDirectory}, 256, 1},
    {"RestoreOneFileUnderBothNames",
     [](Scenario& s) {
         notInstalled(s);
         fs::create_hard_link(s.directory + "/gp2x/gp2xmenu", s.directory + "/gp2x/gp2xmenu_classic");
         s.visit(restoring);
     },
     "", false, {menuDirectory}, 256, 1},
    // The memory file system is already mounted, as a disk would be: the state file and the
    // launch script (and the captured output) stay on it through a cut. No sync comes between
    // its 22 calls, so a cut late in it has hundreds of combinations: a few stand for them.
    {"LaunchComeBackAndLeaveOnADisk",
     [](Scenario& s) {
         s.installed();
         s.shmSize("4m");
         s.visit({"press A", "press A"});
         s.visit(leaveFromAnyScreen);
     },
     "", true, {menuDirectory, memoryFileSystem}, 4, 4},
};

std::vector<std::tuple<Journey, int>> journeyShards()
{
    std::vector<std::tuple<Journey, int>> all;
    for (const Journey& journey : journeys)
        for (int shard = 0; shard < journey.shards; ++shard)
            all.emplace_back(journey, shard);
    return all;
}

// Switching the console on with the card out: an empty file system in its place.
const std::vector<std::string> cardTakenOut = {"/bin/sh", "-c",
                                               "mount -t tmpfs tmpfs /mnt/sd && exec \"$@\"", "sh"};

// cp -a keeps the hard links a state may have.
void copyDirectory(const std::string& source, const std::string& target)
{
    fs::create_directories(target);
    if (fs::exists(source))
        ASSERT_EQ(std::system(("cp -a '" + source + "/.' '" + target + "/'").c_str()), 0);
}

int chordsPressed(const RunResult& result)
{
    const std::string log = readFile(result.outputDirectory + "/input.log");
    int count = 0;
    for (std::string::size_type at = log.find(": down R"); at != std::string::npos;
         at = log.find(": down R", at + 1))
        ++count;
    return count;
}

// The stock menu (under either name) ended the run, reached with L+R at most twice and at
// most two starts of the shell.
void expectReachedTheStockMenu(const RunResult& result)
{
    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    EXPECT_LE(result.visitCommandLines.size(), 2u) << result.describe();
    EXPECT_LE(chordsPressed(result), 2) << result.describe();
    EXPECT_TRUE(result.cycleEndedBy == stockMenu || result.cycleEndedBy == classicShell)
        << result.describe();
}

std::vector<std::string> withShot(std::vector<std::string> steps, std::size_t before)
{
    steps.insert(steps.begin() + static_cast<long>(before), "shot answer");
    return steps;
}

// The next step the shell offers, with a shot of its notice taken before it is dismissed;
// X first, since the shell may resume in a file list (X does nothing in the main menu).
std::vector<std::string> nextStep(bool restore)
{
    std::vector<std::string> steps = restore ? withShot(restoring, 4) : withShot(installing, 7);
    steps.insert(steps.begin(), "press X");
    return steps;
}

DiskState menuFilesOf(const DiskState& state)
{
    DiskState menuFiles;
    for (const auto& [path, file] : state)
        if (path.rfind(std::string(menuDirectory) + "/", 0) == 0)
            menuFiles[path] = file;
    return menuFiles;
}

std::string sampled(const CrashStates& states)
{
    if (states.sampledCuts == 0)
        return "";
    return " (" + std::to_string(states.sampledCuts) + " cuts sampled)";
}

class PowerCutSweep : public ::testing::TestWithParam<std::tuple<Journey, int>> {
protected:
    const Journey& journey() const { return std::get<0>(GetParam()); }

    CrashStates statesOfJourney()
    {
        Scenario scenario;
        console(scenario);
        journey().setUp(scenario);
        const std::map<std::string, std::string> hosts =
            hostDirectoriesOf(scenario.directory, journey().disks);
        const DiskState initial = readDiskState(hosts);
        const std::string log = outputDirectoryOf(scenario) + "/strace.log";
        const std::vector<std::string> tool = straceCommand(
            log, {"-y", "-x", "-s", "1048576", "-e", std::string("trace=") + straceFileOperations},
            {journey().alwaysInjected});
        if (journey().booted)
            scenario.boot(1, tool);
        else
            runShellUnder(scenario, tool);
        RunResult result = scenario.run(60);
        EXPECT_EQ(troubleIn(result), "") << result.describe();
        EXPECT_FALSE(result.inputUsedUp) << result.describe();
        return crashStates(readFile(log), initial, journey().disks, journey().sampleSize);
    }

    // A scenario of the console with a state's files (or another run's) on its disks.
    void putOnDisks(Scenario& scenario, const std::string& source)
    {
        const std::map<std::string, std::string> from = hostDirectoriesOf(source, journey().disks);
        if (from.count(menuDirectory))
            scenario.gp2xCopyOf(from.at(menuDirectory));
        if (from.count(memoryFileSystem))
            scenario.shmCopyOf(from.at(memoryFileSystem));
        for (const auto& [disk, host] : from) {
            if (disk.rfind(card, 0) != 0 || !fs::exists(host))
                continue;
            const fs::path below = fs::path(disk).lexically_relative(card);
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host))
                if (entry.is_regular_file())
                    scenario.cardFile((below / fs::relative(entry.path(), host)).lexically_normal().string(),
                                      readFile(entry.path().string()), permissionsOf(entry.path().string()));
        }
    }

    // The console booted on the files (or, not booted, the shell started from the stock menu),
    // and the user leaving each start of the shell with L+R.
    RunResult leave(const std::string& name, const std::string& source, bool booted = true,
                    const std::vector<std::string>& tool = {})
    {
        Scenario probe(name);
        console(probe);
        putOnDisks(probe, source);
        probe.visit(leaveFromAnyScreen);
        probe.visit(leaveFromAnyScreen);
        if (booted)
            probe.boot(1, tool);
        return probe.run(30);
    }

    // The answer the shell shows to the step on a freshly set up console, to compare with.
    const std::string& answerShown(bool restore)
    {
        std::string& shot = answers[restore];
        if (!shot.empty())
            return shot;
        Scenario clean(restore ? "restore" : "install");
        console(clean);
        if (restore)
            clean.installed();
        else
            notInstalled(clean);
        clean.visit(nextStep(restore));
        if (restore)
            clean.boot();
        RunResult result = clean.run(30);
        EXPECT_EQ(result.gp2xFiles().size(), restore ? 1u : 2u) << result.describe();
        shot = readFile(result.shotPath("answer"));
        EXPECT_FALSE(shot.empty()) << result.describe();
        return shot;
    }

    void checkState(const DiskState& state, const std::string& startScript)
    {
        Scenario staged("state");
        fs::remove_all(staged.directory + "/gp2x");
        const std::map<std::string, std::string> hosts = hostDirectoriesOf(staged.directory, journey().disks);
        for (const auto& [disk, host] : hosts)
            fs::create_directories(host);
        writeDiskState(state, hosts);
        ASSERT_EQ(menuProblemIn(staged.directory + "/gp2x", startScript), "");
        const bool scriptIsMenu = readFile(staged.directory + "/gp2x/gp2xmenu") == startScript;

        RunResult booted = leave("boot", staged.directory);
        expectReachedTheStockMenu(booted);
        if (!scriptIsMenu) {
            EXPECT_TRUE(booted.visitCommandLines.empty()) << booted.describe();
            expectReachedTheStockMenu(leave("shell", staged.directory, false));
        }
        // Only the menu files matter to a boot that never starts the shell.
        if (scriptIsMenu && bootedWithoutCard.insert(diskStateKey(menuFilesOf(state))).second) {
            RunResult withoutCard = leave("no-card", staged.directory, true, cardTakenOut);
            EXPECT_EQ(withoutCard.cycleEndedBy, classicShell) << withoutCard.describe();
            EXPECT_TRUE(withoutCard.visitCommandLines.empty()) << withoutCard.describe();
        }
        expectTruthfulNextStep(staged.directory, scriptIsMenu, startScript);
    }

    // The step the shell offers: the console boots it where the start script is the menu (then
    // it is a restore, and the console is switched on once more), the user starts it from the
    // stock menu otherwise. Then the console boots what it left.
    void expectTruthfulNextStep(const std::string& source, bool scriptIsMenu, const std::string& startScript)
    {
        const bool restore = fs::exists(source + "/gp2x/gp2xmenu_classic");
        Scenario next("next");
        console(next);
        putOnDisks(next, source);
        next.visit(nextStep(restore));
        if (scriptIsMenu)
            next.boot(2);
        RunResult stepped = next.run(30);
        EXPECT_EQ(troubleIn(stepped), "") << stepped.describe();
        EXPECT_TRUE(readFile(stepped.shotPath("answer")) == answerShown(restore))
            << (restore ? "restoring" : "installing") << " did not say it succeeded\n"
            << stepped.describe();
        if (restore) {
            EXPECT_EQ(stepped.gp2xFiles(), std::vector<std::string>{"gp2xmenu"});
            EXPECT_EQ(stepped.gp2xFile("gp2xmenu"), Scenario::stockMenuScript());
        } else {
            EXPECT_EQ(stepped.gp2xFiles(), (std::vector<std::string>{"gp2xmenu", "gp2xmenu_classic"}));
            EXPECT_EQ(stepped.gp2xFile("gp2xmenu"), startScript);
        }
        EXPECT_EQ(menuProblemIn(stepped.outputDirectory + "/gp2x", startScript), "");

        if (scriptIsMenu) {
            ASSERT_FALSE(stepped.starts.empty()) << stepped.describe();
            EXPECT_EQ(stepped.starts.back().program, stockMenu) << stepped.describe();
            EXPECT_NE(stepped.starts.back().parent, "launcher.sh") << "not booted\n" << stepped.describe();
            EXPECT_EQ(stepped.cycleEndedBy, stockMenu) << stepped.describe();
            return;
        }
        const std::string left = next.directory + "/left";
        for (const char* part : {"gp2x", "shm"})
            copyDirectory(stepped.outputDirectory + "/" + part, left + "/" + part);
        copyDirectory(next.directory + "/card", left + "/card");
        expectReachedTheStockMenu(leave("after", left));
    }

    std::map<bool, std::string> answers;
    std::set<std::string> bootedWithoutCard;
};

}  // namespace

TEST_P(PowerCutSweep, EveryStateBootsAMenuAndTheNextStepTellsTheTruth)
{
    REQUIRE_CONSOLE_STAND_IN();
    for (const char* tool : {stracePath, "/bin/busybox"}) {
        const std::string whyNot = toolMissing(tool);
        if (!whyNot.empty())
            GTEST_SKIP() << whyNot;
    }
    const int shard = std::get<1>(GetParam());
    const CrashStates states = statesOfJourney();
    ASSERT_GT(states.operations, 0) << "the journey changed nothing on its disks";
    std::printf("%s: %d operations (cuts), %d combinations%s, %zu distinct states\n", journey().name,
                states.operations, states.combinations, sampled(states).c_str(), states.distinct.size());
    std::fflush(stdout);
    Scenario probe("script");
    probe.shellOnCard("vaxil");
    const std::string startScript = probe.startScript();

    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int checked = 0, passing = 0;
    for (std::size_t i = shard; i < states.distinct.size(); i += journey().shards) {
        SCOPED_TRACE("state " + std::to_string(i + 1) + ":\n" + describeDiskState(states.distinct[i]));
        const int failuresBefore = result.total_part_count();
        checkState(states.distinct[i], startScript);
        ++checked;
        passing += result.total_part_count() == failuresBefore;
    }
    std::printf("%s, shard %d of %d: %d of its %d states pass\n", journey().name, shard + 1, journey().shards,
                passing, checked);
    RecordProperty("distinct_states", static_cast<int>(states.distinct.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, PowerCutSweep, ::testing::ValuesIn(journeyShards()),
    [](const ::testing::TestParamInfo<std::tuple<Journey, int>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param) + 1);
    });
