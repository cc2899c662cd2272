// The console stand-in itself, seen by a tiny SDL program instead of the shell: scripted
// buttons, visits across process replacements, shots, and the timeout; and run from a
// checkout below /tmp.
#include <filesystem>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/support/CommandRun.h"
#include "tests/support/ScreenFixture.h"

namespace {

Rgb shotPixel(const RunResult& result, const std::string& shot)
{
    SDL_Surface* image = SDL_LoadBMP(result.shotPath(shot).c_str());
    if (!image)
        return Rgb{-1, -1, -1};
    Rgb color = pixelAt(160, 120, image);
    SDL_FreeSurface(image);
    return color;
}

// Copies of the files a journey uses, at the same places below another checkout.
void copyInto(const std::string& from, const std::string& to, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        makeParentDirectories(to + "/" + file);
        std::filesystem::copy_file(from + "/" + file, to + "/" + file);
    }
}

}  // namespace

TEST(ConsoleStandIn, PollingGetsAtMostOneScriptedEventPerDrainOfTheQueue)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.program(VAXIL_INPUT_PROBE, {"poll", "7"});
    scenario.visit({"press A", "idle 2", "down B", "up 19", "down VOL-"});

    RunResult result = scenario.run();

    EXPECT_EQ(result.stdoutText,
              "frame 1: down 12\n"
              "frame 2: up 12\n"
              "frame 3:\n"
              "frame 4:\n"
              "frame 5: down 13\n"
              "frame 6: up 19\n"
              "frame 7: down 17\n") << result.describe();
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.inputUsedUp);
}

TEST(ConsoleStandIn, EachProcessReplacementIsANewVisitAndAUsedUpVisitEndsTheProgram)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.program(VAXIL_INPUT_PROBE, {"wait", "2", "exec", "wait", "2"});
    scenario.visit({"press START", "down L"});
    scenario.visit({"idle 5", "down SELECT"});

    RunResult result = scenario.run();

    // The second visit starts at its own section: the unused "down L" is dropped, and a
    // waiting program passes over idle frames.
    EXPECT_EQ(result.stdoutText, "wait: down 8\nwait: up 8\nwait: down 9\n") << result.describe();
    EXPECT_EQ(result.status, 86);
    EXPECT_TRUE(result.inputUsedUp);
    EXPECT_NE(result.stderrText.find("no more steps for visit 2"), std::string::npos)
        << result.stderrText;
}

TEST(ConsoleStandIn, ShotSavesTheFrameLastShownEvenAtShutDown)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.program(VAXIL_INPUT_PROBE,
                     {"fill", "ff0000", "paint", "0000ff", "poll", "1", "fill", "00ff00"});
    scenario.visit({"shot painted", "idle 1", "shot last"});

    RunResult result = scenario.run();

    ASSERT_EQ(result.status, 0) << result.describe();
    Rgb painted = shotPixel(result, "painted");
    Rgb last = shotPixel(result, "last");
    EXPECT_TRUE(painted.r > 200 && painted.g == 0 && painted.b == 0) << painted;
    EXPECT_TRUE(last.r == 0 && last.g > 200 && last.b == 0) << last;
}

TEST(ConsoleStandIn, AHungRunIsKilledAtItsTimeout)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.program(VAXIL_INPUT_PROBE, {"poll", "2000000000"});
    scenario.visit({"idle 2000000000"});

    RunResult result = scenario.run(2);

    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.status, 128 + 9);
}

// The stand-in from a checkout below /tmp, whose build a tool run inside must reach: the
// build is shown at its own path in the private /tmp, and nothing else of the host's /tmp.
TEST(ConsoleStandIn, FromACheckoutBelowTmpTheBuildIsSeenAndTheRestOfTmpIsNot)
{
    REQUIRE_CONSOLE_STAND_IN();
    TempDirectory copy("/tmp");
    Checkout checkout{copy.file("source"), copy.file("build")};
    copyInto(VAXIL_SOURCE_DIR, checkout.source,
             {"console/run-in-console", "console/stand-in", "console/stock-menu", "console/init",
              "tests/e2e/fixtures/vaxil-under"});
    const std::string thisBuild = VAXIL_BINARY_DIR;
    copyInto(thisBuild, checkout.build,
             {"vaxil", std::filesystem::path(VAXIL_CONSOLE_PRELOAD).lexically_relative(thisBuild).string()});

    Scenario scenario("", checkout);
    scenario.scheme("games", "name Games\napplication *\nextension .gpe\n");
    scenario.cardProgram("games/quest.gpe");
    const std::string seen = scenario.directory + "/seen-inside";
    scenario.program(checkout.source + "/tests/e2e/fixtures/vaxil-under",
                     {checkout.built(VAXIL_PROGRAM), "/bin/sh", "-c",
                      "{ LC_ALL=C ls -A /tmp; ls -A " + shellQuoted(copy.path) + "; } > " + shellQuoted(seen) +
                          "; exec \"$@\"",
                      "sh"});
    scenario.visit({"press A", "press A"});
    scenario.visit({"press X", "down L", "down R"});

    RunResult result = scenario.run();

    EXPECT_EQ(readFile(seen), "console\nvaxil\n" + std::filesystem::path(copy.path).filename().string() + "\nbuild\n")
        << result.describe();
    EXPECT_EQ(result.startsOf("/mnt/sd/games/quest.gpe"), 1) << result.describe();
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu") << result.describe();
}
