// The shell killed (SIGKILL, as in a crash) at each of its system calls on the console's menu
// files and on its memory file system, and at every sync: while installing (by hard link and by
// copy), restoring, and writing the state file and the launch script. After each kill the menu
// is the whole stock menu or the whole start script, the console boots a menu, and the next
// install or restore succeeds and leaves the files as it says. A kill keeps what the page cache
// holds, so this shows the order of the steps, not what a power cut leaves (PowerCutSweepTest.cpp
// does). Every run has BusyBox's sh and killall, as the console has.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "core/SystemShell.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"
#include "tests/e2e/fixtures/MenuFiles.h"
#include "tests/e2e/fixtures/Trace.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> watchedPaths = {
    "/usr/gp2x", "/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu.new", "/usr/gp2x/gp2xmenu_classic",
    "/usr/gp2x/gp2xmenu_classic.new", "/tmp/shm_vaxil", "/tmp/shm_vaxil/state",
    "/tmp/shm_vaxil/state.new", "/tmp/shm_vaxil/launcher.sh", "/tmp/shm_vaxil/launcher.sh.new",
    "/tmp/shm_vaxil/stdout.txt", "/tmp/shm_vaxil/stderr.txt"};

const std::vector<std::string> leaveFromAnyScreen = {"down L", "down R", "up L", "up R",
                                                     "down L", "down R"};

void musicFiles(Scenario& scenario)
{
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.cardFile("apps/player.gpe", recordingProgram(0), 0755);
    scenario.cardFile("a.mod", "tune\n");
    scenario.cardFile("b.mod", "tune\n");
}

// One journey: how the console is set up and used, and the paths whose calls are killed.
struct Journey {
    const char* name;
    std::function<void(Scenario&)> setUp;
    const char* killedPaths;        // the prefix of the paths the kills are aimed at
    const char* alwaysInjected;     // a fault in force for the whole run, or ""
    bool booted;                    // started as the installed console boots, not directly
};

const std::vector<std::string> installing = {"press START", "press DOWN", "press A", "down L",
                                             "down SELECT", "up SELECT", "up L", "press A",
                                             "down L", "down R"};

const Journey journeys[] = {
    {"Install", [](Scenario& s) { s.visit(installing); }, "/usr/gp2x", "", false},
    {"InstallByCopy", [](Scenario& s) { s.visit(installing); }, "/usr/gp2x",
     "link,linkat:error=EPERM", false},
    {"Restore",
     [](Scenario& s) {
         s.installed();
         s.visit({"press START", "press DOWN", "press DOWN", "press A", "press A", "down L",
                  "down R"});
     },
     "/usr/gp2x", "", true},
    // A launch and the return, then leaving: the state file and the launch script twice.
    {"StateFileAndLaunchScript",
     [](Scenario& s) {
         s.installed();
         s.visit({"press A", "press A"});
         s.visit(leaveFromAnyScreen);
     },
     "/tmp/shm_vaxil", "", true},
};

std::vector<std::string> traceOptions(bool syncs)
{
    if (syncs)  // sync names no path, so it is traced unfiltered, with the execs that tell whose
        return {"-e", "trace=execve,sync"};
    std::vector<std::string> options{"-y", "-e", "trace=%file,%desc", "-P", tracedShellPath};
    for (const std::string& path : watchedPaths)
        options.insert(options.end(), {"-P", path});
    return options;
}

struct KillPoint {
    bool sync;
    TracedCall call;
};

// Each journey's kill points are shared out among this many tests, which ctest runs side by side.
const int shards = 4;

class KillSweep : public ::testing::TestWithParam<std::tuple<Journey, int>> {
protected:
    RunResult runJourney(bool syncs, const std::string& injection)
    {
        const Journey& journey = std::get<0>(GetParam());
        Scenario scenario;
        scenario.consoleShell();
        musicFiles(scenario);
        journey.setUp(scenario);
        const std::string log = outputDirectoryOf(scenario) + "/strace.log";
        const std::vector<std::string> tool =
            straceCommand(log, traceOptions(syncs), {journey.alwaysInjected, injection});
        if (journey.booted)
            scenario.boot(1, tool);
        else
            runShellUnder(scenario, tool);
        RunResult result = scenario.run(60);
        trace = readTrace(readFile(log));
        return result;
    }

    std::vector<KillPoint> killPoints()
    {
        std::vector<KillPoint> points;
        for (bool syncs : {false, true}) {
            RunResult clean = runJourney(syncs, "");
            EXPECT_EQ(troubleIn(clean), "") << clean.describe();
            EXPECT_FALSE(clean.inputUsedUp) << clean.describe();
            for (const TracedCall& call : trace)
                if (call.own && (syncs ? call.call == "sync"
                                       : call.text.find(std::get<0>(GetParam()).killedPaths) !=
                                             std::string::npos))
                    points.push_back({syncs, call});
        }
        return points;
    }

    std::vector<TracedCall> trace;
};

// Whether the call a kill stopped is the target: a call killed on entry shows only its inputs.
bool sameCall(const std::string& killed, const std::string& target)
{
    std::string inputs = killed.substr(0, killed.find(" <unfinished ...>"));
    while (!inputs.empty() && inputs.back() == ' ')
        inputs.pop_back();
    return target.compare(0, inputs.size(), inputs) == 0;
}

std::set<std::string> entriesOf(const std::string& directory)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// The next install or restore, on a copy of the menu files the kill left (hard links kept):
// it must succeed and leave the files in the state its answer claims.
void expectTruthfulNextStep(const RunResult& killed)
{
    TempDirectory copy;
    const std::string command = "cp -a '" + killed.outputDirectory + "/gp2x/.' '" + copy.path + "/'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string stock = Scenario::stockMenuScript();
    const std::string menu = copy.file("gp2xmenu");
    if (classicShellPresentIn(copy.path)) {
        EXPECT_TRUE(restoreClassicShellIn(copy.path)) << "restoring";
        EXPECT_EQ(readFile(menu), stock);
        EXPECT_EQ(entriesOf(copy.path), std::set<std::string>{"gp2xmenu"});
    } else {
        EXPECT_TRUE(installAsDefaultShellIn(copy.path, tracedShellPath)) << "installing";
        EXPECT_EQ(readFile(menu), "#!/bin/sh\n"
                                  "if [ -f '/tmp/vaxil/vaxil' ]; then\n"
                                  "    exec '/tmp/vaxil/vaxil'\n"
                                  "else\n"
                                  "    cd " + copy.path + "\n"
                                  "    exec " + copy.path + "/gp2xmenu_classic\n"
                                  "fi\n");
        EXPECT_EQ(readFile(copy.file("gp2xmenu_classic")), stock);
        EXPECT_EQ(entriesOf(copy.path), (std::set<std::string>{"gp2xmenu", "gp2xmenu_classic"}));
    }
    EXPECT_EQ(permissionsOf(menu), 0755);
}

}  // namespace

TEST_P(KillSweep, EachKillLeavesAMenuThatBootsAndANextStepThatTellsTheTruth)
{
    REQUIRE_CONSOLE_STAND_IN();
    std::string whyNot = toolMissing(stracePath);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    const Journey& journey = std::get<0>(GetParam());
    const int shard = std::get<1>(GetParam());
    const std::vector<KillPoint> points = killPoints();
    ASSERT_GT(points.size(), 3u) << "the journey makes no calls on " << journey.killedPaths;

    int swept = 0;
    for (std::size_t i = shard; i < points.size(); i += shards) {
        const TracedCall& target = points[i].call;
        SCOPED_TRACE(target.text);
        RunResult killed = runJourney(points[i].sync, target.call + ":signal=KILL:when=" +
                                                          std::to_string(target.ordinal));
        ++swept;
        ASSERT_FALSE(trace.empty());
        EXPECT_TRUE(sameCall(trace.back().text, target.text))
            << trace.back().text << ": the run took another way before the kill";
        EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.describe();
        EXPECT_FALSE(killed.timedOut);
        Scenario probe("boot");
        EXPECT_EQ(menuProblemIn(killed.outputDirectory + "/gp2x", probe.startScript()), "");

        // Switched on again with what the kill left, in /tmp/shm_vaxil too (a kill is no
        // power cut): a menu comes up, the shell's if it starts, and it leaves to the stock menu.
        probe.consoleShell();
        musicFiles(probe);
        probe.gp2xCopyOf(killed.outputDirectory + "/gp2x");
        if (fs::exists(killed.outputDirectory + "/shm"))
            probe.shmCopyOf(killed.outputDirectory + "/shm");
        probe.visit(leaveFromAnyScreen);
        probe.boot();
        RunResult booted = probe.run(30);
        EXPECT_EQ(troubleIn(booted), "") << booted.describe();
        EXPECT_FALSE(booted.inputUsedUp) << booted.describe();
        EXPECT_LE(booted.visitCommandLines.size(), 1u) << booted.describe();
        EXPECT_TRUE(booted.cycleEndedBy == "/usr/gp2x/gp2xmenu" ||
                    booted.cycleEndedBy == "/usr/gp2x/gp2xmenu_classic")
            << booted.describe();

        expectTruthfulNextStep(killed);
    }
    std::map<std::string, int> byCall;
    for (const KillPoint& point : points)
        ++byCall[point.call.call];
    std::string counts;
    for (const auto& [call, count] : byCall)
        counts += " " + call + " " + std::to_string(count);
    std::printf("%s, shard %d of %d: %d of the %zu kill points (%s)\n", journey.name, shard + 1,
                shards, swept, points.size(), counts.c_str() + 1);
    RecordProperty("kill_points", swept);
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, KillSweep, ::testing::Combine(::testing::ValuesIn(journeys), ::testing::Range(0, shards)),
    [](const ::testing::TestParamInfo<std::tuple<Journey, int>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
            std::to_string(std::get<1>(info.param) + 1);
    });
