// Journeys through the real shell as a user goes, driven only by buttons: a failing program
// and its notice, the browser menu, and installing the shell as the console's menu.
#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>
#include <gtest/gtest.h>

#include "tests/e2e/Scenario.h"
#include "tests/support/ScreenFixture.h"
#include "ui/MessagePopup.h"

namespace {

const char* const failingOutput = "b: cannot open the cartridge\nb: giving up\n";
const char* const toolsLeftState =
    "# This is automatically generated and overwritten by Vaxil\nscheme Tools\nindex  -1\n";

// Three programs a.gpe, b.gpe, c.gpe; b.gpe fails with error output. Focused rows are drawn
// in red, the others in blue, on black.
void addToolsScheme(Scenario& scenario)
{
    scenario.scheme("tools", "name Tools\napplication *\nextension .gpe\n");
    scenario.schemeFile("_", "colors.txt", "filelist_focus FF0000FF\nfilelist_text 0000FFFF\n");
    scenario.cardProgram("a.gpe", CardProgram{0, "", "", true});
    scenario.cardProgram("b.gpe", CardProgram{3, "b: starting\n", failingOutput});
    scenario.cardProgram("c.gpe", CardProgram{0, "", "", true});
}

// Open the scheme, focus the second file and start it.
const std::vector<std::string> startSecondFile = {"press A", "press DOWN", "press A"};
// From the file browser back to the main menu, and out to the stock menu with L + R.
const std::vector<std::string> browserToStockMenu = {"press X", "down L", "down R"};

std::vector<std::string> joined(std::vector<std::string> steps, const std::vector<std::string>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

int occurrences(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (std::string::size_type at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1))
        ++count;
    return count;
}

bool isRed(const Rgb& c) { return c.r > 100 && c.g < 60 && c.b < 60; }

// The browser rows (34 pixels from y 70, no scrolling) that hold red text.
std::vector<int> rowsInFocusColor(const RunResult& result, const std::string& shot, int rows)
{
    std::vector<int> found;
    SDL_Surface* image = SDL_LoadBMP(result.shotPath(shot).c_str());
    if (!image)
        return {-1};
    for (int row = 0; row < rows; ++row) {
        bool red = false;
        for (int y = 70 + 34 * row; y < 70 + 34 * (row + 1) && !red; ++y)
            for (int x = 10; x < 310 && !red; ++x)
                red = isRed(pixelAt(x, y, image));
        if (red)
            found.push_back(row);
    }
    SDL_FreeSurface(image);
    return found;
}

// The text view's first page for this text: white 8x8 lines from (3, 3), 10 pixels apart,
// on black; saved and read back as BMP like the stand-in's shots.
SDL_Surface* expectedTextView(const std::string& text, const std::string& path)
{
    SDL_Surface* page = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(page, nullptr, 0);
    std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
        stringColor(page, 3, static_cast<Sint16>(3 + 10 * i), lines[i].c_str(), 0xFFFFFFFF);
    SDL_SaveBMP(page, path.c_str());
    SDL_FreeSurface(page);
    return SDL_LoadBMP(path.c_str());
}

std::string startScript(const std::string& shellPath)
{
    return "#!/bin/sh\n"
           "if [ -f '" + shellPath + "' ]; then\n"
           "    exec '" + shellPath + "'\n"
           "else\n"
           "    cd /usr/gp2x\n"
           "    exec /usr/gp2x/gp2xmenu_classic\n"
           "fi\n";
}

// START, the second entry (INSTALL AS DEFAULT SHELL), L + SELECT, then A on the message.
const std::vector<std::string> installFromSystemMenu = {
    "press START", "press DOWN", "press A", "down L", "down SELECT", "up L", "up SELECT", "press A"};

}  // namespace

TEST(Journey, FailureNoticeShowsTheErrorOutputAndReturnsToTheSameEntry)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addToolsScheme(scenario);
    scenario.visit(startSecondFile);
    scenario.visit(joined({"press SELECT", "idle 2", "shot output", "press A", "idle 3", "shot browser"},
                          browserToStockMenu));

    RunResult result = scenario.run();

    ASSERT_EQ(result.visitCommandLines.size(), 2u) << result.describe();
    EXPECT_EQ(result.visitCommandLines[1], "/tmp/vaxil/vaxil 3");
    EXPECT_EQ(result.visitShmFile(2, "stderr.txt"), failingOutput);
    EXPECT_EQ(result.visitShmFile(2, "stdout.txt"), "b: starting\n");
    SDL_Surface* shown = SDL_LoadBMP(result.shotPath("output").c_str());
    SDL_Surface* expected = expectedTextView(
        std::string("stderr is displayed below.\n\nPress any button to return to Vaxil.\n\n-----\n\n") +
            failingOutput,
        result.outputDirectory + "/expected-output.bmp");
    EXPECT_TRUE(imagesMatch(shown, expected, "failure-report-text-view"));
    SDL_FreeSurface(shown);
    SDL_FreeSurface(expected);
    EXPECT_EQ(rowsInFocusColor(result, "browser", 3), std::vector<int>{1});
    EXPECT_EQ(result.startsOf("/mnt/sd/b.gpe"), 1);
    EXPECT_EQ(result.shmFile("state"), toolsLeftState);
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
}

// The button that ends the notice (or the output view after SELECT) is still held when the
// file browser polls for the first time; it must not start the focused program again.
struct Dismissal {
    const char* name;
    std::vector<std::string> steps;
};

void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.name; }

class DismissingTheFailureNotice : public ::testing::TestWithParam<Dismissal> {};

TEST_P(DismissingTheFailureNotice, LandsOnTheSameEntryWithoutStartingItAgain)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addToolsScheme(scenario);
    scenario.visit(startSecondFile);
    scenario.visit(joined(joined(GetParam().steps, {"idle 2", "shot browser"}), browserToStockMenu));

    RunResult result = scenario.run();

    EXPECT_EQ(result.startsOf("/mnt/sd/b.gpe"), 1) << result.describe();
    EXPECT_EQ(result.starts.size(), 2u);
    EXPECT_EQ(occurrences(result.stdoutText, "Selected "), 1);
    EXPECT_EQ(rowsInFocusColor(result, "browser", 3), std::vector<int>{1});
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    EXPECT_FALSE(result.inputUsedUp);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DismissingTheFailureNotice,
    ::testing::Values(
        Dismissal{"A", {"down A", "idle 3", "up A"}},
        Dismissal{"B", {"down B", "idle 3", "up B"}},
        Dismissal{"SelectThenA", {"press SELECT", "idle 2", "down A", "idle 3", "up A"}},
        Dismissal{"SelectThenB", {"press SELECT", "idle 2", "down B", "idle 3", "up B"}}),
    [](const ::testing::TestParamInfo<Dismissal>& info) { return std::string(info.param.name); });

TEST(Journey, SyncFromTheBrowserMenuThenAStartsNothing)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    addToolsScheme(scenario);
    // A chooses SYNC; the next A, held a few frames, dismisses "Buffers have been flushed to disk."
    scenario.visit(joined({"press A", "press START", "press A", "down A", "idle 3", "up A", "idle 2",
                           "shot browser"},
                          browserToStockMenu));

    RunResult result = scenario.run();

    ASSERT_EQ(result.starts.size(), 1u) << result.describe();
    EXPECT_EQ(result.starts[0].program, "/usr/gp2x/gp2xmenu");
    EXPECT_EQ(occurrences(result.stdoutText, "Selected "), 0);
    EXPECT_EQ(rowsInFocusColor(result, "browser", 3), std::vector<int>{0});
    EXPECT_FALSE(result.inputUsedUp);
}

TEST(Journey, OnceInstalledLAndRLeaveToTheClassicShell)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.scheme("tools", "name Tools\napplication *\nextension .gpe\n");
    scenario.shellOnCard("vaxil");
    scenario.visit(joined(installFromSystemMenu, {"down L", "down R"}));

    RunResult result = scenario.run();

    EXPECT_EQ(result.gp2xFiles(), (std::vector<std::string>{"gp2xmenu", "gp2xmenu_classic"}))
        << result.describe();
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), startScript("/mnt/sd/vaxil/vaxil"));
    EXPECT_EQ(result.fileMode("gp2x/gp2xmenu"), 0755u);
    EXPECT_EQ(result.gp2xFile("gp2xmenu_classic"), Scenario::stockMenuScript());
    ASSERT_EQ(result.starts.size(), 1u);
    EXPECT_EQ(result.starts[0].program, "/usr/gp2x/gp2xmenu_classic");
    EXPECT_EQ(result.starts[0].workingDirectory, "/usr/gp2x");
    EXPECT_EQ(result.starts[0].parent, "launcher.sh");
    EXPECT_NE(result.shmFile("launcher.sh").find("\nexec '/mnt/sd/vaxil/vaxil' $?\n"), std::string::npos);
}

TEST(Journey, InstallThenRestoreLeavesTheStockMenuByteForByte)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.scheme("tools", "name Tools\napplication *\nextension .gpe\n");
    // START, the third entry (RESTORE CLASSIC SHELL), then A on the message; then L + R.
    scenario.visit(joined(installFromSystemMenu, {"press START", "press DOWN", "press DOWN", "press A",
                                                  "press A", "down L", "down R"}));

    RunResult result = scenario.run();

    EXPECT_EQ(result.gp2xFiles(), std::vector<std::string>{"gp2xmenu"}) << result.describe();
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), Scenario::stockMenuScript());
    EXPECT_EQ(result.fileMode("gp2x/gp2xmenu"), 0755u);
    ASSERT_EQ(result.starts.size(), 1u);
    EXPECT_EQ(result.starts[0].program, "/usr/gp2x/gp2xmenu");
}

TEST(Journey, WithAClassicShellPlacedByOtherMeansTheSystemMenuDropsToIt)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.scheme("tools", "name Tools\napplication *\nextension .gpe\n");
    scenario.gp2xFile("gp2xmenu_classic", Scenario::stockMenuScript());
    // START, the second entry: DROP TO CLASSIC SHELL, where installing was offered before.
    scenario.visit({"press START", "press DOWN", "press A"});

    RunResult result = scenario.run();

    ASSERT_EQ(result.starts.size(), 1u) << result.describe();
    EXPECT_EQ(result.starts[0].program, "/usr/gp2x/gp2xmenu_classic");
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), Scenario::stockMenuScript());
    EXPECT_EQ(result.gp2xFiles(), (std::vector<std::string>{"gp2xmenu", "gp2xmenu_classic"}));
}

TEST(Journey, InstallingWhileAClassicShellExistsFailsAndTouchesNothing)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    scenario.gp2xFile("gp2xmenu", "#!/bin/sh\necho stock\n", 0750);
    scenario.gp2xFile("gp2xmenu_classic", "#!/bin/sh\necho classic\n", 0700);
    scenario.program(VAXIL_INSTALL_PROBE, {});

    RunResult result = scenario.run();

    EXPECT_EQ(result.stdoutText, "installAsDefaultShell returned false\n"
                                 "leaving starts /usr/gp2x/gp2xmenu_classic in /usr/gp2x\n")
        << result.describe();
    EXPECT_EQ(result.gp2xFiles(), (std::vector<std::string>{"gp2xmenu", "gp2xmenu_classic"}));
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), "#!/bin/sh\necho stock\n");
    EXPECT_EQ(result.gp2xFile("gp2xmenu_classic"), "#!/bin/sh\necho classic\n");
    EXPECT_EQ(result.fileMode("gp2x/gp2xmenu"), 0750u);
    EXPECT_EQ(result.fileMode("gp2x/gp2xmenu_classic"), 0700u);
}
