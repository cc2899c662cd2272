// `make demo` as a newcomer meets it: without a display, the scripted tour and its
// screenshots; with one (an Xvfb server here), a 320x240 window that the keyboard drives
// and that ends when it is closed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/Scenario.h"
#include "tests/support/ScreenFixture.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include "tests/e2e/DesktopWindow.h"
#include <X11/keysym.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs the demo script as a child process and judges it by what it leaves behind: its exit status,
// its log, the screenshots and the shell's saved output. The first test takes DISPLAY away and
// inspects those files. The second makes a headless tour for reference pictures, then starts the
// script on an X server of its own, compares the window's pixels with those pictures, sends it a
// key and closes it. Each run writes into a directory emptied beforehand, so results of an earlier
// run cannot satisfy a check.
const char* const demoScript = VAXIL_SOURCE_DIR "/console/demo";
const std::vector<std::string> screens = {"main-menu", "system-menu", "file-browser", "browser-menu",
                                          "failure-notice", "text-view", "recent-list", "favourites-list"};

std::string freshDirectory(const std::string& name)
{
    std::string directory = std::string(VAXIL_BINARY_DIR) + "/demo-tests/" + name;
    fs::remove_all(directory);
    fs::create_directories(directory);
    return directory;
}


// Gives the script's own exit status, 127 when bash cannot be executed, 128 plus the signal number
// when it is killed, or -1 when it still runs after 120 seconds. In that last case the Child's
// destructor ends the whole process group on return.
int runDemo(const std::vector<std::string>& options, const std::vector<std::string>& environment,
            const std::string& logPath)
{
    std::vector<std::string> arguments = {"/bin/bash", demoScript};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(VAXIL_BINARY_DIR);
    Child demo(arguments, environment, logPath);
    return demo.waitForExit(std::chrono::seconds(120));
}

bool isPng320x240(const std::string& path)
{
    std::string data = readFile(path);
    auto bigEndian = [&](size_t at) {
        // The casts keep bytes from 0x80 up positive: the 0xF0 of height 240 would otherwise
        // become -16 where char is signed. Width 320 is stored as 00 00 01 40, that is 256 + 64.
        return static_cast<unsigned char>(data[at]) << 24 | static_cast<unsigned char>(data[at + 1]) << 16 |
               static_cast<unsigned char>(data[at + 2]) << 8 | static_cast<unsigned char>(data[at + 3]);
    };
    // The size test must come first, since the later terms read up to byte 23. After the 8-byte
    // signature come 4 bytes of chunk length and the type at 12, so the width lies at 16 and the
    // height at 20.
    return data.size() > 24 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           data.compare(12, 4, "IHDR") == 0 && bigEndian(16) == 320 && bigEndian(20) == 240;
}

// Fails the calling test when the shell's error output holds a sanitizer report.
void expectNoSanitizerReport(const std::string& demoOut)
{
    std::string errors = readFile(demoOut + "/console/stderr");
    // The address and leak checkers name themselves with "Sanitizer" in their reports; the
    // undefined-behaviour checker writes "runtime error:" lines instead.
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

// The image loads that ended without an image to draw: the shared directory's (the last
// resort) and the menu icons (which have no fallback).
std::vector<std::string> imagesMissingForGood(const std::string& shellOutput)
{
    std::vector<std::string> missing;
    std::istringstream lines(shellOutput);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // that does not search the rest.
        bool notFound = line.rfind("Loading image ", 0) == 0 &&
                        line.find("... not found.") != std::string::npos;
        // A miss in a scheme's own directory is left out, unless it is a menuicon.png, because the
        // image may still be found in the shared directory "_".
        if (notFound && (line.find("/vaxilschemes/_/") != std::string::npos ||
                         line.find("/menuicon.png") != std::string::npos))
            missing.push_back(line);
    }
    return missing;
}

}  // namespace

TEST(Demo, HeadlessTourShowsEveryScreenDrawnWithTheShippedImages)
{
    REQUIRE_CONSOLE_STAND_IN();
    std::string out = freshDirectory("headless");

    // "DISPLAY" without an equals sign removes the variable, so the tour stays headless even when
    // the tests run from a desktop session.
    int status = runDemo({"--out", out}, {"DISPLAY"}, out + ".log");

    std::string said = readFile(out + ".log");
    ASSERT_EQ(status, 0) << said;
    for (const std::string& screen : screens) {
        std::string png = out + "/screenshots/" + screen + ".png";
        EXPECT_TRUE(isPng320x240(png)) << png;
        EXPECT_NE(said.find("  " + png + "\n"), std::string::npos) << said;
    }
    std::string shellOutput = readFile(out + "/console/stdout");
    // Comparing with an empty vector, not just testing for emptiness, makes a failure print the
    // offending log lines.
    EXPECT_EQ(imagesMissingForGood(shellOutput), std::vector<std::string>{});
    for (const char* scheme : {"games", "music", "videos", "recent", "favourites"})
        EXPECT_NE(shellOutput.find(std::string("vaxilschemes/") + scheme + "/menuicon.png... ok.\n"),
                  std::string::npos) << scheme << " is not in the main menu";
    EXPECT_NE(said.find("Cave Quest: giving up (exit status 3)\n"), std::string::npos) << said;
    // The shell's lines for these text files have no space before "ok", unlike the image lines
    // above, so the two patterns cannot share one form.
    EXPECT_NE(shellOutput.find("vaxilschemes/favourites/entries.txt...ok.\n"), std::string::npos) << shellOutput;
    EXPECT_NE(shellOutput.find("vaxilschemes/recent/entries.txt...ok.\n"), std::string::npos) << shellOutput;
    expectNoSanitizerReport(out);
}

namespace {

// A screenshot of the headless tour in the same 16-bit format.
SDL_Surface* tourPicture(const std::string& path)
{
    // The 1x1 model surface exists only to supply the 5-6-5 pixel format for the conversion. The
    // result is a separate copy, so both helper surfaces can go; the caller frees what is
    // returned, and gets null when the file cannot be loaded.
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded)
        return nullptr;
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* converted = SDL_ConvertSurface(loaded, model->format, SDL_SWSURFACE);
    SDL_FreeSurface(model);
    SDL_FreeSurface(loaded);
    return converted;
}

// Both surfaces must be 320x240 with 16 bits a pixel. Rows are compared one by one over 640 bytes,
// because the pitch may differ and padding at the end of a row has no defined content.
bool samePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < 240; ++y)
        if (memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                   static_cast<Uint8*>(b->pixels) + y * b->pitch, 320 * 2) != 0)
            return false;
    return true;
}

// Waits until the window shows the picture; then (or at the timeout) compares them, writing
// both images on a mismatch.
::testing::AssertionResult windowShows(Xlib& x, Display* display, Window window,
                                       SDL_Surface* expected, const std::string& name)
{
    if (!expected)
        return ::testing::AssertionFailure() << "no tour screenshot of the " << name;
    Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    SDL_Surface* shown = windowPicture(x, display, window);
    // The loop only waits: the verdict comes from imagesMatch below, on the last picture taken.
    // Each stale picture is freed before the next is fetched, while the expected one stays with
    // the caller.
    while (shown && !samePixels(shown, expected) && Clock::now() < end) {
        SDL_FreeSurface(shown);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = windowPicture(x, display, window);
    }
    if (!shown)
        return ::testing::AssertionFailure() << "the window's picture cannot be read";
    ::testing::AssertionResult result = imagesMatch(shown, expected, "demo-window-" + name);
    SDL_FreeSurface(shown);
    return result;
}

// Sends a press and then a release straight to the window, so neither input focus nor a window
// manager is needed. An X key event carries a keycode, hence the lookup from the keysym.
void pressKey(Xlib& x, Display* display, Window window, KeySym key)
{
    for (int type : {KeyPress, KeyRelease}) {
        XEvent event = {};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = x.keysymToKeycode(display, key);
        event.xkey.same_screen = True;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whichever events it has selected.
        x.sendEvent(display, window, False, NoEventMask, &event);
        x.sync(display, False);
    }
}

}  // namespace

// The window shows the same frames as the headless tour: the main menu, and the system menu
// once Enter (START) is pressed. Closing it ends the demo.
TEST(Demo, WindowOnADisplayIsDrivenByTheKeyboardAndEndsWhenClosed)
{
    REQUIRE_CONSOLE_STAND_IN();
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is missing (Debian package xvfb)";
    // The function pointers may be called only once this check has passed, as a symbol that was
    // not found leaves a null pointer.
    Xlib x;
    ASSERT_TRUE(x.library && x.complete) << "libX11.so.6 cannot be used";
    std::string tour = freshDirectory("window-reference");
    ASSERT_EQ(runDemo({"--headless", "--out", tour}, {"DISPLAY"}, tour + ".log"), 0) << readFile(tour + ".log");
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << readFile(screen.scratch.file("xvfb.log"));
    Display* display = screen.connect(x);
    ASSERT_NE(display, nullptr) << "cannot reach Xvfb on " << screen.name;

    std::string out = freshDirectory("window");
    Child demo({"/bin/bash", demoScript, "--out", out, VAXIL_BINARY_DIR},
               screen.environment(), out + ".log");
    Window window = 0;
    // The pause sits in the loop's step, so the window is looked up at once and then every 100 ms.
    // A demo that ends early stops the wait before its 30 seconds are over.
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30);
         !window && demo.running() && Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        window = shownWindow(x, display);
    ASSERT_NE(window, 0u) << "no 320x240 window appeared:\n" << readFile(out + ".log");

    SDL_Surface* mainMenu = tourPicture(tour + "/console/shots/main-menu.bmp");
    SDL_Surface* systemMenu = tourPicture(tour + "/console/shots/system-menu.bmp");
    EXPECT_TRUE(windowShows(x, display, window, mainMenu, "main-menu"));
    // The wait for the main menu comes first, so the key is not sent while the shell is still
    // starting up.
    pressKey(x, display, window, XK_Return);
    EXPECT_TRUE(windowShows(x, display, window, systemMenu, "system-menu"));
    SDL_FreeSurface(mainMenu);
    SDL_FreeSurface(systemMenu);

    closeWindow(x, display, window);
    // The demo has to end by itself with status 0; one killed by SIGTERM would give 128 + 15 =
    // 143, and one still running -1.
    EXPECT_EQ(demo.waitForExit(std::chrono::seconds(20)), 0) << readFile(out + ".log");
    EXPECT_NE(readFile(out + ".log").find("The window was closed: the preview ends here.\n"),
              std::string::npos) << readFile(out + ".log");
    expectNoSanitizerReport(out);
    x.closeDisplay(display);
}
