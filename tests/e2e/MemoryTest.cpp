// Memory end to end: a journey through every screen with ten launches and a hundred scheme
// switches under valgrind's memcheck, and the peak resident memory over a 20,000-file card.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const valgrindPath = "/usr/bin/valgrind";
const char* const timePath = "/usr/bin/time";

// Sanitizers and valgrind do not mix, and a sanitized program's memory says nothing.
#if defined(__SANITIZE_ADDRESS__)
const bool sanitizedBuild = true;
#else
const bool sanitizedBuild = false;
#endif

const int valgrindErrorStatus = 99;

// The tenth file's program leaves the last visit a read-only memory file system (so no launch
// script) and a stock menu that cannot start, so that visit's shell returns from main and
// valgrind checks it for leaks.
const char* const lastVisitExits = "case \"$1\" in\n"
                                   "*/t9.mod) umount -l /tmp/shm_vaxil\n"
                                   "          mount -t tmpfs -o ro tmpfs /tmp/shm_vaxil\n"
                                   "          chmod 0644 /usr/gp2x/gp2xmenu ;;\n"
                                   "*/t3.mod|*/t6.mod) echo \"player: cannot play $1\" >&2\n"
                                   "          exit 3 ;;\n"
                                   "esac\n";

void journeySchemes(Scenario& scenario)
{
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.scheme("games", "name Games\nextension .gpe\n");
    scenario.scheme("docs", "name Docs\napplication player.gpe\narguments --text=%s\n"
                            "extension .txt\n");
    for (const char* scheme : {"music", "games", "docs"}) {
        scenario.schemeFile(scheme, "menuicon.png", smallPng());
        scenario.schemeFile(scheme, "colors.txt", "filelist_focus FF0000FF\n");
    }
    scenario.schemeFile("_", "background.png", smallPng());
    scenario.schemeFile("_", "defaultfileicon.png", smallPng());
    scenario.cardFile("apps/player.gpe", recordingProgram(0, lastVisitExits), 0755);
    for (int i = 0; i < 10; ++i) {
        scenario.cardFile("music/t" + std::to_string(i) + ".mod", "tune\n");
        scenario.cardFile("docs/d" + std::to_string(i) + ".txt", "text\n");
    }
    scenario.cardFile("music/t0.png", smallPng());
    scenario.cardFile("games/broken.gpe", "not a program\n", 0755);
}

// Every screen once more after the ten launches, and a hundred scheme switches, then leaving.
std::vector<std::string> lastVisit()
{
    std::vector<std::string> steps{"press START", "press A", "press A", "press UP", "press UP"};
    for (int i = 0; i < 100; ++i)
        steps.push_back(i % 2 ? "press L" : "press R");
    steps.insert(steps.end(), {"press X", "press RIGHT", "press RIGHT", "press DOWN", "press LEFT",
                               "press START", "press A", "press A", "press START", "press DOWN",
                               "press A", "press B", "press A", "press UP", "press X", "down L",
                               "down R"});
    return steps;
}

}  // namespace

TEST(Memory, AJourneyWithTenLaunchesAndAHundredSchemeSwitchesIsCleanUnderMemcheck)
{
    REQUIRE_CONSOLE_STAND_IN();
    if (sanitizedBuild)
        GTEST_SKIP() << "valgrind does not run sanitized programs";
    std::string whyNot = toolMissing(valgrindPath);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    Scenario scenario;
    journeySchemes(scenario);
    scenario.shmFile("state", "scheme Music\nindex 0\n");
    scenario.visit({"press A"});
    for (int launch = 1; launch < 10; ++launch) {
        std::vector<std::string> steps;
        if (launch == 4 || launch == 7)  // after t3 and t6 failed: read their output, close it
            steps = {"press SELECT", "press B"};
        steps.insert(steps.end(), {"press DOWN", "press A"});
        scenario.visit(steps);
    }
    scenario.visit(lastVisit());
    runShellUnder(scenario, {valgrindPath, "-q", "--error-exitcode=99", "--exit-on-first-error=yes",
                             "--leak-check=full", "--show-leak-kinds=definite",
                             "--errors-for-leak-kinds=definite", "--trace-children=yes",
                             "--trace-children-skip=/bin/sh,/usr/bin/*,/mnt/sd/*,/tmp/console/*,"
                             "/usr/gp2x/*",
                             "--log-file=" + outputDirectoryOf(scenario) + "/valgrind.%p.%n"});

    RunResult result = scenario.run(600);

    std::string reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(outputDirectoryOf(scenario)))
        if (entry.path().filename().string().rfind("valgrind.", 0) == 0)
            reports += readFile(entry.path());
    EXPECT_EQ(reports, "");
    EXPECT_NE(result.status, valgrindErrorStatus) << result.describe();
    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    EXPECT_EQ(recordedLaunches(result).size(), 10u);
    EXPECT_EQ(result.visitCommandLines.size(), 11u);
    const std::string end = "Error launching: Permission denied\n";
    ASSERT_GE(result.stdoutText.size(), end.size()) << result.describe();
    EXPECT_EQ(result.stdoutText.substr(result.stdoutText.size() - end.size()), end)
        << result.describe();
    EXPECT_EQ(result.status, 1) << "the last visit returned from main and was leak-checked";
}

// The console gives Linux 32 MB in all; the shell walks the whole card on every start.
TEST(Memory, PeakResidentMemoryWithATwentyThousandFileCardIsReported)
{
    REQUIRE_CONSOLE_STAND_IN();
    if (sanitizedBuild)
        GTEST_SKIP() << "a sanitized program's memory says nothing about the shell's";
    std::string whyNot = toolMissing(timePath);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    Scenario scenario;
    scenario.scheme("music", "name Music\nextension .mod\n");
    scenario.scheme("all", "name All\n");
    for (int file = 0; file < 20000; ++file) {
        std::string stem = "music" + std::to_string(file / 100) + "/track " + std::to_string(file);
        scenario.cardFile(stem + (file % 4 ? ".mod" : ".txt"), "");
        if (file % 20 == 0)
            scenario.cardFile(stem + ".png", smallPng());
    }
    scenario.visit({"press A", "down DOWN", "idle 60", "up DOWN", "press R", "down UP", "idle 60",
                    "up UP", "press X", "down L", "down R"});
    std::string rssFile = outputDirectoryOf(scenario) + "/peak-rss-kb";
    runShellUnder(scenario, {timePath, "-f", "%M", "-o", rssFile});

    RunResult result = scenario.run(120);

    EXPECT_EQ(troubleIn(result), "") << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu") << result.describe();
    // After "Command terminated by signal 9" when the stand-in ended the cycle.
    std::string timeReport = readFile(rssFile);
    std::string::size_type lastLine = timeReport.find_last_of('\n', timeReport.size() - 2);
    const long peakKilobytes =
        std::atol(timeReport.substr(lastLine == std::string::npos ? 0 : lastLine + 1).c_str());
    std::printf("peak resident memory with a 20,000-file card: %ld kB\n", peakKilobytes);
    RecordProperty("peak_rss_kb", static_cast<int>(peakKilobytes));
    EXPECT_GT(peakKilobytes, 0);
    EXPECT_LT(peakKilobytes, 32 * 1024) << "more than the console has in all";
}
