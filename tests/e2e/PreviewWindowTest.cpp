// The desktop preview in a window on an Xvfb server, driven by xdotool as a user's keyboard
// would be: a held DOWN moves the file list at the console's pace, not the PC's, and the key
// for L and R together reaches the shell as both shoulders held.
#include <algorithm>
#include <chrono>
#include <memory>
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

// Runs xdotool on the display: "" when it succeeded, else what it said.
std::string xdotoolTrouble(const VirtualDisplay& screen, const std::vector<std::string>& arguments,
                           std::string* output = nullptr)
{
    std::vector<std::string> command = {xdotoolPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string log = screen.scratch.file("xdotool.log");
    Child tool(command, screen.environment(), log);
    const int status = tool.waitForExit(std::chrono::seconds(20));
    if (output)
        *output = readFile(log);
    return status == 0 ? "" : "xdotool " + arguments[0] + " ended with " + std::to_string(status) + ": " + readFile(log);
}

// The shown window titled "Vaxil", or 0 when there is none.
Window vaxilWindow(const VirtualDisplay& screen)
{
    std::string found;
    unsigned long identifier;
    if (xdotoolTrouble(screen, {"search", "--onlyvisible", "--name", "^Vaxil$"}, &found).empty() &&
        std::istringstream(found) >> identifier)
        return identifier;
    return 0;
}

// Waits (at most 30 seconds) until the window titled "Vaxil" is there, or is gone.
Window waitForWindow(const VirtualDisplay& screen, bool there)
{
    Window window = vaxilWindow(screen);
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30);
         (window != 0) != there && Clock::now() < end; window = vaxilWindow(screen))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return window;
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
    EXPECT_EQ(xdotoolTrouble(screen, {"keydown", key}), "");
    std::this_thread::sleep_for(time);
    EXPECT_EQ(xdotoolTrouble(screen, {"keyup", key}), "");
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

// A game that notes its start in /mnt/sd/started and waits for /mnt/sd/go before it ends
// (and removes it), so that the test knows when the shell that started it has gone.
const char gameScript[] =
    "#!/bin/sh\n"
    "echo \"$0\" >> /mnt/sd/started\n"
    "while [ ! -e /mnt/sd/go ]; do sleep 0.1; done\n"
    "rm -f /mnt/sd/go\n";

int linesIn(const std::string& path)
{
    const std::string text = readFile(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// After the count-th game has started: waits until its shell's window has gone, lets the
// game end and returns the window of the shell that the launch script starts again.
Window windowAfterGame(const VirtualDisplay& screen, const std::string& card, int count)
{
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30);
         linesIn(card + "/started") < count && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (linesIn(card + "/started") < count || waitForWindow(screen, false) != 0)
        return 0;
    writeFile(card + "/go", "");
    return waitForWindow(screen, true);
}

// Focuses the window once the shell has drawn in it.
::testing::AssertionResult readyForKeys(const VirtualDisplay& screen, Xlib& x, Display* display, Window window)
{
    if (window == 0)
        return ::testing::AssertionFailure() << "no window titled Vaxil";
    if (!waitUntilDrawn(x, display, window))
        return ::testing::AssertionFailure() << "the shell drew nothing in its window";
    const std::string trouble = xdotoolTrouble(screen, {"windowfocus", std::to_string(window)});
    if (!trouble.empty())
        return ::testing::AssertionFailure() << trouble;
    return ::testing::AssertionSuccess();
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
    std::unique_ptr<Display, int (*)(Display*)> connection(screen.connect(x), x.closeDisplay);
    Display* display = connection.get();
    ASSERT_NE(display, nullptr) << "cannot reach Xvfb on " << screen.name;

    x.setErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may go any time

    Scenario scenario;
    scenario.scheme("alpha", "name Alpha\napplication *\nextension .gpe\n");
    scenario.scheme("beta", "name Beta\napplication *\nextension .run\n");
    for (int i = 0; i < 200; ++i)
        scenario.cardFile(gamePath(i), gameScript, 0755);
    scenario.cardFile("tools/beta.run", gameScript, 0755);
    scenario.shmFile("state", "scheme Alpha\nindex 0\n");
    const std::string card = scenario.directory + "/card";
    std::vector<std::string> runner = scenario.runnerArguments(120, VAXIL_DESKTOP_KEYS);
    runner.insert(runner.begin() + 1, "--display");
    std::vector<std::string> environment = screen.environment();
    environment.push_back("DESKTOP_FRAME_MS");
    Child shell(runner, environment, scenario.directory + "/runner.log");
    const std::string shellOutput = scenario.directory + "/out/stdout";

    Window window = waitForWindow(screen, true);
    ASSERT_TRUE(readyForKeys(screen, x, display, window)) << readFile(scenario.directory + "/runner.log");
    const double heldSeconds = hold(screen, "Down", std::chrono::milliseconds(1000));
    tap(screen, "a");
    std::vector<std::string> chosen = selectedPaths(shellOutput, 1);
    ASSERT_EQ(chosen.size(), 1u) << readFile(shellOutput);
    const int rowsMoved = gameIndex(chosen[0]);
    EXPECT_GE(rowsMoved, 1) << chosen[0];
    // A test machine slower to send the key up is allowed the rows of the longer hold.
    EXPECT_LE(rowsMoved, 25 * std::max(1.0, heldSeconds)) << chosen[0] << " after " << heldSeconds << " s";

    window = windowAfterGame(screen, card, 1);
    ASSERT_TRUE(readyForKeys(screen, x, display, window)) << "after the first game";
    tap(screen, "e");
    tap(screen, "a");
    tap(screen, "a");
    chosen = selectedPaths(shellOutput, 2);
    ASSERT_EQ(chosen.size(), 2u) << readFile(shellOutput);
    EXPECT_EQ(chosen[1], "/mnt/sd/" + gamePath(0));

    window = windowAfterGame(screen, card, 2);
    ASSERT_NE(window, 0u) << "the shell did not come back after the second game";
    closeWindow(x, display, window);
    EXPECT_EQ(shell.waitForExit(std::chrono::seconds(30)), 0) << readFile(scenario.directory + "/runner.log");
}
