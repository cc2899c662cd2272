// Journeys through the product as shipped: the real shell with the shipped schemes on a
// card with games, players, songs and films, driven only by buttons in the console
// stand-in. The schemes come in the order of their directory listing, which differs between
// machines, so each journey reads that order from the shell's output.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "config/ColorMap.h"
#include "tests/e2e/Scenario.h"
#include "tests/support/ExpectedLaunchScript.h"
#include "tests/support/ScreenFixture.h"
#include "ui/MessagePopup.h"

namespace fs = std::filesystem;

namespace {

const std::string shippedSchemes = VAXIL_BINARY_DIR "/vaxilschemes";
const char* const shellPath = "/tmp/vaxil/vaxil";

// Every file of the shipped schemes tree, in the scenario's vaxilschemes.
void useShippedSchemes(Scenario& scenario)
{
    ASSERT_TRUE(fs::is_directory(shippedSchemes + "/_")) << "build the vaxilschemes target first";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shippedSchemes)) {
        if (!entry.is_regular_file())
            continue;
        fs::path relative = fs::relative(entry.path(), shippedSchemes);
        scenario.schemeFile(relative.parent_path().string(), relative.filename().string(),
                            readFile(entry.path().string()));
    }
}

// Two games, the two players the Music and Videos schemes name, two songs and two films.
// Every program on the card behaves as given.
void addCard(Scenario& scenario, const CardProgram& programs)
{
    for (const char* program : {"games/Alpha.gpe", "games/Beta.gpe", "apps/musicplayer.gpe",
                                "apps/videoplayer.gpe"})
        scenario.cardProgram(program, programs);
    for (const char* file : {"music/a.mp3", "music/b.mp3", "videos/a.avi", "videos/b.avi"})
        scenario.cardFile(file, "demo\n");
}

struct Launch {
    std::string schemeName;  // the display name, as the state file holds it
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDirectory;
    std::string commandLine;  // as the launch script and "Dropping back to" show it
};

// What choosing the entry at position of a shipped scheme's list starts, on the card above.
// The Games list holds every program of the card, in byte order.
Launch launchOf(const std::string& schemeDirectory, int position)
{
    const char* const games[] = {"games/Alpha.gpe", "games/Beta.gpe", "apps/musicplayer.gpe",
                                 "apps/videoplayer.gpe"};
    const char* const names[] = {"a", "b"};
    if (schemeDirectory == "games") {
        std::string path = std::string("/mnt/sd/") + games[position];
        return {"Games", path, {}, fs::path(path).parent_path().string(), "'" + path + "'"};
    }
    if (schemeDirectory == "music") {
        std::string song = std::string("/mnt/sd/music/") + names[position] + ".mp3";
        return {"Music", "/mnt/sd/apps/musicplayer.gpe", {song}, "/mnt/sd/apps",
                "'/mnt/sd/apps/musicplayer.gpe' '" + song + "'"};
    }
    std::string film = std::string("/mnt/sd/videos/") + names[position] + ".avi";
    return {"Videos", "/mnt/sd/apps/videoplayer.gpe", {"-fs", film}, "/mnt/sd/apps",
            "'/mnt/sd/apps/videoplayer.gpe' '-fs' '" + film + "'"};
}

// The scheme directories in the order the first visit read them, which is the main menu's.
std::vector<std::string> schemeOrder(const RunResult& result)
{
    const std::string prefix = "Reading dictionary /tmp/vaxil/vaxilschemes/";
    const std::string suffix = "/scheme.txt... ok.";
    std::vector<std::string> order;
    std::istringstream lines(result.stdoutText);
    std::string line;
    while (std::getline(lines, line) && line != "Dropping back to '/usr/gp2x/gp2xmenu' in /usr/gp2x") {
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + suffix.size() ||
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string directory = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (std::find(order.begin(), order.end(), directory) != order.end())
            break;
        order.push_back(directory);
    }
    return order;
}

std::string stateFile(const std::string& schemeName, int index)
{
    return "# This is automatically generated and overwritten by Vaxil\nscheme " + schemeName +
           "\nindex  " + std::to_string(index) + "\n";
}

std::vector<std::string> joined(std::vector<std::string> steps, const std::vector<std::string>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// From either screen (X does nothing in the main menu) out to the stock menu.
const std::vector<std::string> leaveToStockMenu = {"press X", "down L", "down R"};

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The shots, the screen and the in-process drawing of what they should show: the notices
// with the shipped popup font and colours, and the text view.
class ProductJourney : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        popupFont = TTF_OpenFont((shippedSchemes + "/_/popup.ttf").c_str(), 12);
        ASSERT_NE(popupFont, nullptr) << TTF_GetError();
        sharedColors.read(shippedSchemes + "/_/colors.txt");
    }

    void TearDown() override
    {
        if (popupFont)
            TTF_CloseFont(popupFont);
        ScreenFixture::TearDown();
    }

    // A shot of the run, in the screen's format; null when it was not taken.
    Picture shot(const RunResult& result, const std::string& name)
    {
        Picture loaded(SDL_LoadBMP(result.shotPath(name).c_str()));
        if (!loaded)
            return nullptr;
        return Picture(copyOfScreen(loaded.get()));
    }

    // The notice drawn over a picture (over a black screen when there is none).
    Picture noticeOver(SDL_Surface* under, const std::string& text)
    {
        SDL_FillRect(screen, nullptr, 0);
        if (under)
            SDL_BlitSurface(under, nullptr, screen, nullptr);
        showMessagePopup(popupFont, sharedColors, text);
        return Picture(copyOfScreen());
    }

    Picture textViewOf(const std::string& text)
    {
        TextView view(text);
        view.draw(screen);
        return Picture(copyOfScreen());
    }

    TTF_Font* popupFont = nullptr;
    ColorMap sharedColors;
};

}  // namespace

// The road of one launch: the main menu opens on the first scheme, the user moves to the
// second and starts the second file of its list, which fails; the shell comes back with the
// exit code, reports it and opens the same list on the same entry.
TEST_F(ProductJourney, TheRoadOfOneLaunchStepByStep)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    useShippedSchemes(scenario);
    addCard(scenario, CardProgram{3, "starting\n", "cannot go on\n"});
    // The shot after the last button shows the frame the shell quits on.
    scenario.visit({"press RIGHT", "press A", "idle 3", "press DOWN", "idle 3", "shot browser",
                    "down A", "shot starting"});
    scenario.visit(joined({"shot notice", "press B", "idle 3", "shot resumed"}, leaveToStockMenu));

    RunResult result = scenario.run();

    std::vector<std::string> order = schemeOrder(result);
    ASSERT_EQ(order.size(), 3u) << result.describe();
    const Launch chosen = launchOf(order[1], 1);
    // 1. No argument, no state file: no report, the main menu on the first scheme.
    ASSERT_EQ(result.visitCommandLines, (std::vector<std::string>{shellPath, std::string(shellPath) + " 3"}))
        << result.describe();
    std::string::size_type selected = result.stdoutText.find("Selected ");
    EXPECT_LT(result.stdoutText.find("Reading dictionary /tmp/shm_vaxil/state... not found.\n"), selected);
    // 2 and 3. The second scheme's list, its second entry, and "Starting..." over it.
    Picture browser = shot(result, "browser");
    ASSERT_TRUE(browser);
    EXPECT_TRUE(imagesMatch(shot(result, "starting").get(), noticeOver(browser.get(), "Starting...").get(),
                            "road-starting"));
    // 4. The chosen path, the state, the launch script and the hand-over.
    EXPECT_NE(result.stdoutText.find(
                  "Selected " + (chosen.arguments.empty() ? chosen.program : chosen.arguments.back()) + "\n"
                  "Writing state file /tmp/shm_vaxil/state...ok.\n"
                  "Creating tmpfs filesystem on /tmp/shm_vaxil... already mounted.\n"
                  "Writing launch script... ok.\n"
                  "Dropping back to " + chosen.commandLine + " in " + chosen.workingDirectory + "\n"
                  "Determining executable directory... ok.\n"),
              std::string::npos) << result.stdoutText;
    EXPECT_EQ(result.visitShmFile(2, "state"), stateFile(chosen.schemeName, 1));
    EXPECT_EQ(result.visitShmFile(2, "launcher.sh"),
              expectedLaunchScript(chosen.commandLine, "'/tmp/vaxil/vaxil'"));
    // 5 and 6. The program, started by the script in its directory, its output captured.
    ASSERT_EQ(result.starts.size(), 2u);
    EXPECT_EQ(result.starts[0].program, chosen.program);
    EXPECT_EQ(result.starts[0].arguments, chosen.arguments);
    EXPECT_EQ(result.starts[0].workingDirectory, chosen.workingDirectory);
    EXPECT_EQ(result.starts[0].parent, "launcher.sh");
    EXPECT_EQ(result.visitShmFile(2, "stdout.txt"), "starting\n");
    EXPECT_EQ(result.visitShmFile(2, "stderr.txt"), "cannot go on\n");
    // 7. The report of the exit code, then the same list on the same entry.
    EXPECT_TRUE(imagesMatch(shot(result, "notice").get(),
                            noticeOver(nullptr,
                                       "The script or application you started\nsignaled an error condition.\n\n"
                                       "The application's diagnostics output\nis available.\n\n"
                                       "Press SELECT to view this output.\n\nPress any other button to ignore.")
                                .get(),
                            "road-notice"));
    EXPECT_TRUE(imagesMatch(shot(result, "resumed").get(), browser.get(), "road-resumed"));
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    EXPECT_FALSE(result.inputUsedUp);
}

// Leaving from the third scheme (EXIT VAXIL): the next visit shows the main menu with it
// selected, and A opens it.
TEST_F(ProductJourney, AfterLeavingTheNextVisitResumesOnTheSameScheme)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    useShippedSchemes(scenario);
    addCard(scenario, CardProgram{0, "", "", true});
    scenario.stockMenu(1, 0);
    scenario.visit({"press RIGHT", "press RIGHT", "shot left-from", "press START", "press DOWN",
                    "press DOWN", "press A"});
    scenario.visit({"shot back", "press A", "idle 3", "press A"});

    RunResult result = scenario.run();

    std::vector<std::string> order = schemeOrder(result);
    ASSERT_EQ(order.size(), 3u) << result.describe();
    const Launch first = launchOf(order[2], 0);
    EXPECT_EQ(result.visitShmFile(2, "state"), stateFile(first.schemeName, -1));
    EXPECT_TRUE(imagesMatch(shot(result, "back").get(), shot(result, "left-from").get(), "resume-menu"));
    ASSERT_EQ(result.starts.size(), 2u) << result.describe();
    EXPECT_EQ(result.starts[0].program, "/usr/gp2x/gp2xmenu");
    EXPECT_EQ(result.starts[1].program, first.program);
    EXPECT_EQ(result.starts[1].arguments, first.arguments);
    EXPECT_EQ(result.shmFile("state"), stateFile(first.schemeName, 0));
}

// L and R in a file list open the neighbouring scheme's list, wrapping at both ends; the
// main menu's selection follows, so the state names the scheme finally shown.
struct SchemeSwitch {
    const char* name;
    std::vector<std::string> steps;  // in the first scheme's file list
    int shownScheme;                 // position in the main menu of the scheme whose list A uses
};

void PrintTo(const SchemeSwitch& s, std::ostream* out) { *out << s.name; }

class SwitchingSchemes : public ::testing::TestWithParam<SchemeSwitch> {};

TEST_P(SwitchingSchemes, OpensTheNeighbouringListAndStartsFromIt)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    useShippedSchemes(scenario);
    addCard(scenario, CardProgram{0, "", "", true});
    scenario.visit(joined(joined({"press A", "idle 3"}, GetParam().steps), {"idle 3", "press A"}));

    RunResult result = scenario.run();

    std::vector<std::string> order = schemeOrder(result);
    ASSERT_EQ(order.size(), 3u) << result.describe();
    const Launch first = launchOf(order[GetParam().shownScheme], 0);
    ASSERT_EQ(result.starts.size(), 1u) << result.describe();
    EXPECT_EQ(result.starts[0].program, first.program);
    EXPECT_EQ(result.starts[0].arguments, first.arguments);
    EXPECT_EQ(result.shmFile("state"), stateFile(first.schemeName, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SwitchingSchemes,
    ::testing::Values(SchemeSwitch{"LFromTheFirstWrapsToTheLast", {"press L"}, 2},
                      SchemeSwitch{"RGoesToTheNext", {"press R"}, 1},
                      SchemeSwitch{"RFromTheLastWrapsToTheFirst",
                                   {"press R", "idle 3", "press R", "idle 3", "press R"}, 0},
                      SchemeSwitch{"LThenRComesBack", {"press L", "idle 3", "press R"}, 0}),
    [](const ::testing::TestParamInfo<SchemeSwitch>& info) { return std::string(info.param.name); });

// The system menu from one end to the other: SYNC, installing as the console's menu, dropping
// to the classic shell, which returns to the shell, then restoring and leaving.
TEST_F(ProductJourney, TheSystemMenuSyncsInstallsDropsToTheClassicShellAndRestores)
{
    REQUIRE_CONSOLE_STAND_IN();
    Scenario scenario;
    useShippedSchemes(scenario);
    addCard(scenario, CardProgram{});
    scenario.stockMenu(1, 0);
    // Not installed the menu holds SYNC, INSTALL AS DEFAULT SHELL, EXIT VAXIL; installed it
    // holds SYNC, DROP TO CLASSIC SHELL, RESTORE CLASSIC SHELL.
    scenario.visit({"press START", "shot sync-chosen", "press A", "shot synced", "press A",
                    "press START", "press DOWN", "press A", "shot warning", "down L", "down SELECT",
                    "up L", "up SELECT", "shot installed", "press A",
                    "press START", "press DOWN", "press A"});
    scenario.visit({"press START", "press DOWN", "press DOWN", "shot restore-chosen", "press A",
                    "shot restored", "press A",
                    "press START", "press DOWN", "press DOWN", "press A"});

    RunResult result = scenario.run();

    EXPECT_TRUE(imagesMatch(shot(result, "synced").get(),
                            noticeOver(shot(result, "sync-chosen").get(), "Buffers have been flushed to disk.").get(),
                            "system-synced"));
    EXPECT_TRUE(imagesMatch(shot(result, "installed").get(),
                            noticeOver(shot(result, "warning").get(), "Shell has been installed!").get(),
                            "system-installed"));
    EXPECT_TRUE(imagesMatch(shot(result, "restored").get(),
                            noticeOver(shot(result, "restore-chosen").get(), "Classic shell has been restored!").get(),
                            "system-restored"));
    // The classic shell ran through the launch script, and its end started the shell again.
    ASSERT_EQ(result.starts.size(), 2u) << result.describe();
    EXPECT_EQ(result.starts[0].program, "/usr/gp2x/gp2xmenu_classic");
    EXPECT_EQ(result.starts[0].workingDirectory, "/usr/gp2x");
    EXPECT_EQ(result.starts[0].parent, "launcher.sh");
    EXPECT_EQ(result.visitCommandLines,
              (std::vector<std::string>{shellPath, std::string(shellPath) + " 0"}));
    EXPECT_EQ(result.starts[1].program, "/usr/gp2x/gp2xmenu");
    EXPECT_EQ(result.gp2xFiles(), std::vector<std::string>{"gp2xmenu"});
    EXPECT_EQ(result.gp2xFile("gp2xmenu"), Scenario::stockMenuScript());
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    EXPECT_FALSE(result.inputUsedUp);
}

// The failure report's three kinds, as a user meets them: a program that fails with error
// output, one that fails silently, and a start without an exit code while the error output
// of an earlier program (one started from the classic shell, say) is still there.
struct ReportCase {
    const char* name;
    CardProgram programs;
    const char* leftErrorOutput;  // in /tmp/shm_vaxil/stderr.txt at the first start, or null
    const char* notice;
    const char* errorOutput;  // what SELECT shows; "" when SELECT only dismisses the notice
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class FailureReportJourney : public ProductJourney, public ::testing::WithParamInterface<ReportCase> {};

const char* const errorNoticeWithOutput =
    "The script or application you started\nsignaled an error condition.\n\n"
    "The application's diagnostics output\nis available.\n\n"
    "Press SELECT to view this output.\n\nPress any other button to ignore.";
const char* const errorNoticeWithoutOutput =
    "The script or application you started\nsignaled an error condition.\n\n"
    "Unfortunately, it did not produce\nany output while failing.\n\nPress any button to continue.";
const char* const outputNotice =
    "The script or application you started\ndid not signal an error, but it DID\n"
    "produce error output.\n\nPress SELECT to view this output.\n\nPress any other button to ignore.";

TEST_P(FailureReportJourney, ShowsItsNoticeAndOnSelectTheErrorOutputOrTheList)
{
    REQUIRE_CONSOLE_STAND_IN();
    const ReportCase& c = GetParam();
    Scenario scenario;
    useShippedSchemes(scenario);
    addCard(scenario, c.programs);
    const bool launchFirst = c.leftErrorOutput == nullptr;
    if (launchFirst)
        scenario.visit({"press A", "idle 3", "press DOWN", "idle 3", "shot browser", "press A"});
    else
        scenario.shmFile("stderr.txt", c.leftErrorOutput);
    const bool viewable = *c.errorOutput != '\0';
    scenario.visit(joined(joined({"shot notice", "press SELECT", "idle 3", "shot after-select"},
                                 viewable ? std::vector<std::string>{"press A", "idle 3"}
                                          : std::vector<std::string>{}),
                          leaveToStockMenu));

    RunResult result = scenario.run();

    ASSERT_EQ(result.visitCommandLines.back(), launchFirst ? std::string(shellPath) + " 3" : shellPath)
        << result.describe();
    EXPECT_TRUE(imagesMatch(shot(result, "notice").get(), noticeOver(nullptr, c.notice).get(),
                            std::string("report-notice-") + c.name));
    Picture expected = viewable ? textViewOf(std::string("stderr is displayed below.\n\nPress any button "
                                                         "to return to Vaxil.\n\n-----\n\n") + c.errorOutput)
                                : shot(result, "browser");
    EXPECT_TRUE(imagesMatch(shot(result, "after-select").get(), expected.get(),
                            std::string("report-after-select-") + c.name));
    EXPECT_EQ(result.cycleEndedBy, "/usr/gp2x/gp2xmenu");
    EXPECT_FALSE(result.inputUsedUp);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureReportJourney,
    ::testing::Values(
        ReportCase{"ErrorExitWithOutput", CardProgram{3, "", "cannot open the saves\n"}, nullptr,
                   errorNoticeWithOutput, "cannot open the saves\n"},
        ReportCase{"ErrorExitWithoutOutput", CardProgram{3, "working\n", ""}, nullptr,
                   errorNoticeWithoutOutput, ""},
        ReportCase{"OutputWithoutError", CardProgram{}, "battery low\n", outputNotice, "battery low\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });
