// The desktop preview in a window on an Xvfb server, driven by xdotool as a user's keyboard
// would be: a held DOWN moves the file list at the console's pace, not the PC's, and the key
// for L and R together reaches the shell as both shoulders held.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/Scenario.h"
#include "tests/support/TempDirectory.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include "tests/e2e/DesktopWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const xdotoolPath = "/usr/bin/xdotool";

// Runs xdotool on the display; true when it succeeded. Its output goes to *output.
bool xdotool(const VirtualDisplay& screen, const std::vector<std::string>& arguments,
             std::string* output = nullptr)
{
    std::vector<std::string> command = {xdotoolPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string log = screen.scratch.file("xdotool.log");
    Child tool(command, screen.environment(), log);
    const bool succeeded = tool.waitForExit(std::chrono::seconds(20)) == 0;
    if (output)
        *output = readFile(log);
    return succeeded;
}

// The shown window titled "Vaxil", or 0 when none appears within 30 seconds.
Window vaxilWindow(const VirtualDisplay& screen)
{
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        std::string found;
        unsigned long identifier;
        if (xdotool(screen, {"search", "--onlyvisible", "--name", "^Vaxil$"}, &found) &&
            std::istringstream(found) >> identifier)
            return identifier;
    }
    return 0;
}

// Waits until `count` card programs have started: the shell that chose the last one has
// gone by then (it shuts SDL down before it hands over), and its window with it.
bool waitForStarts(const std::string& startsLog, int count)
{
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        std::istringstream lines(readFile(startsLog));
        std::string line;
        int starts = 0;
        while (std::getline(lines, line))
            starts += line.rfind("start ", 0) == 0;
        if (starts >= count)
            return true;
    }
    return false;
}

// The window of the shell that the launch script started again after the count-th game.
Window windowAfterGame(const VirtualDisplay& screen, const std::string& startsLog, int count)
{
    return waitForStarts(startsLog, count) ? vaxilWindow(screen) : 0;
}

bool drawnOn(SDL_Surface* picture)
{
    for (int y = 0; y < picture->h; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x)
            if (row[x] != 0)
                return true;
    }
    return false;
}

// Waits until the shell has drawn its first frame in the window (it starts black).
bool waitUntilDrawn(Xlib& x, Display* display, Window window)
{
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        SDL_Surface* picture = windowPicture(x, display, window);
        const bool drawn = picture && drawnOn(picture);
        SDL_FreeSurface(picture);
        if (drawn)
            return true;
    }
    return false;
}

// Holds the key down for the time given, then lets it go and waits as long again, so that
// the shell, which reads the keys once a frame, sees it down in some frame and up in a later.
// Returns the seconds from before the key went down to after it came up.
double hold(const VirtualDisplay& screen, const std::string& key, std::chrono::milliseconds time)
{
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(xdotool(screen, {"keydown", key}));
    std::this_thread::sleep_for(time);
    EXPECT_TRUE(xdotool(screen, {"keyup", key}));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(time);
    return seconds;
}

void tap(const VirtualDisplay& screen, const std::string& key)
{
    hold(screen, key, std::chrono::milliseconds(250));
}

// The paths of the shell's "Selected PATH" lines, once there are `count` of them (at most
// 30 seconds later).
std::vector<std::string> selectedPaths(const std::string& stdoutPath, size_t count)
{
    std::vector<std::string> paths;
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30);
         paths.size() < count && Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        paths.clear();
        std::istringstream lines(readFile(stdoutPath));
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("Selected ", 0) == 0)
                paths.push_back(line.substr(9));
    }
    return paths;
}

std::string gamePath(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "games/f%03d.gpe", index);
    return name;
}

// The list position of a chosen game, or -1.
int gameIndex(const std::string& path)
{
    int index = -1;
    return std::sscanf(path.c_str(), "/mnt/sd/games/f%d.gpe", &index) == 1 ? index : -1;
}

}  // namespace

// Two schemes, Alpha (200 games) and Beta (one program); the shell resumes in Alpha's list.
// Visit 1: DOWN held for a second, then A starts the focused game: on the console's pace
// (one step per 50 ms frame) that is about 20 rows down, on a PC's about 90. Visit 2, back in
// Alpha's list: e (L and R together) goes back to the main menu, still on Alpha, and A, A
// start Alpha's first game. L before R would have stepped to Beta first, and started Beta's.
TEST(PreviewWindow, HeldDownMovesAtTheConsolesPaceAndTheShouldersKeyHoldsBoth)
{
    REQUIRE_CONSOLE_STAND_IN();
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is missing (Debian package xvfb)";
    if (access(xdotoolPath, X_OK) != 0)
        GTEST_SKIP() << "xdotool is missing (Debian package xdotool)";
    Xlib x;
    ASSERT_TRUE(x.library && x.complete) << "libX11.so.6 cannot be used";
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << readFile(screen.scratch.file("xvfb.log"));
    Display* display = screen.connect(x);
    ASSERT_NE(display, nullptr) << "cannot reach Xvfb on " << screen.name;

    Scenario scenario;
    scenario.scheme("alpha", "name Alpha\napplication *\nextension .gpe\n");
    scenario.scheme("beta", "name Beta\napplication *\nextension .run\n");
    for (int i = 0; i < 200; ++i)
        scenario.cardProgram(gamePath(i));
    scenario.cardProgram("tools/beta.run");
    scenario.shmFile("state", "scheme Alpha\nindex 0\n");
    std::vector<std::string> runner = scenario.runnerArguments(120, VAXIL_DESKTOP_KEYS);
    runner.insert(runner.begin() + 1, "--display");
    std::vector<std::string> environment = screen.environment();
    environment.push_back("DESKTOP_FRAME_MS");
    Child shell(runner, environment, scenario.directory + "/runner.log");
    const std::string shellOutput = scenario.directory + "/out/stdout";
    const std::string startsLog = scenario.directory + "/out/starts.log";

    Window window = vaxilWindow(screen);
    ASSERT_NE(window, 0u) << "no window titled Vaxil appeared:\n" << readFile(scenario.directory + "/runner.log");
    ASSERT_TRUE(waitUntilDrawn(x, display, window));
    ASSERT_TRUE(xdotool(screen, {"windowfocus", std::to_string(window)}));
    const double heldSeconds = hold(screen, "Down", std::chrono::milliseconds(1000));
    tap(screen, "a");
    std::vector<std::string> chosen = selectedPaths(shellOutput, 1);
    ASSERT_EQ(chosen.size(), 1u) << readFile(shellOutput);
    const int rowsMoved = gameIndex(chosen[0]);
    EXPECT_GE(rowsMoved, 1) << chosen[0];
    // A test machine slower to send the key up is allowed the rows of the longer hold.
    EXPECT_LE(rowsMoved, 25 * std::max(1.0, heldSeconds)) << chosen[0] << " after " << heldSeconds << " s";

    window = windowAfterGame(screen, startsLog, 1);
    ASSERT_NE(window, 0u) << "the shell did not come back after the game";
    ASSERT_TRUE(waitUntilDrawn(x, display, window));
    ASSERT_TRUE(xdotool(screen, {"windowfocus", std::to_string(window)}));
    tap(screen, "e");
    tap(screen, "a");
    tap(screen, "a");
    chosen = selectedPaths(shellOutput, 2);
    ASSERT_EQ(chosen.size(), 2u) << readFile(shellOutput);
    EXPECT_EQ(chosen[1], "/mnt/sd/" + gamePath(0));

    window = windowAfterGame(screen, startsLog, 2);
    ASSERT_NE(window, 0u) << "the shell did not come back after the game";
    closeWindow(x, display, window);
    EXPECT_EQ(shell.waitForExit(std::chrono::seconds(30)), 0) << readFile(scenario.directory + "/runner.log");
    x.closeDisplay(display);
}
