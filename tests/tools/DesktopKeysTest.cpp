// The desktop preview's stand-in, preloaded into a small SDL program: what that
// program reads back from SDL's event functions, its window's title and how long
// its frames last.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/CommandRun.h"

namespace {

CommandRun probe(const std::string& events, const std::string& environment = "")
{
    return runCommand(environment + "SDL_VIDEODRIVER=dummy LD_PRELOAD=" DESKTOP_KEYS_LIBRARY " " DESKTOP_KEYS_PROBE
                      " " + events + " 2>&1");
}

// The milliseconds of a probe's "N flips in T ms" line, or -1.
long flipMilliseconds(const std::string& output)
{
    int flips = 0;
    long milliseconds = -1;
    if (std::sscanf(output.c_str(), "%d flips in %ld ms", &flips, &milliseconds) != 2)
        return -1;
    return milliseconds;
}

}

TEST(DesktopKeys, MappedKeysArriveAsJoystickButtonsOthersUnchanged)
{
    // SDLK numbers: up arrow 273, Enter 13, a 97, keypad 7 263, q 113, F1 282.
    const CommandRun result = probe("down:273 up:273 down:13 down:97 up:97 down:263 down:113 down:282");
    EXPECT_EQ("joystick 0 button 0 down\ndrained\n"
              "joystick 0 button 0 up\ndrained\n"
              "joystick 0 button 8 down\ndrained\n"
              "joystick 0 button 12 down\ndrained\n"
              "joystick 0 button 12 up\ndrained\n"
              "joystick 0 button 1 down\ndrained\n"
              "joystick 0 button 10 down\ndrained\n"
              "key 282 down\ndrained\n",
              result.output);
    EXPECT_EQ(0, result.status);
}

// One key (e, SDLK 101) for L and R together: both buttons go down, and come up, in
// one emptying of the queue, whether it starts with SDL_PollEvent or SDL_WaitEvent.
TEST(DesktopKeys, TheShouldersKeyPressesLAndRInOneFrame)
{
    const CommandRun result = probe("down:101 up:101 down:101 up:101");
    EXPECT_EQ("joystick 0 button 10 down\njoystick 0 button 11 down\ndrained\n"
              "joystick 0 button 10 up\njoystick 0 button 11 up\ndrained\n"
              "joystick 0 button 10 down\njoystick 0 button 11 down\ndrained\n"
              "joystick 0 button 10 up\njoystick 0 button 11 up\ndrained\n",
              result.output);
}

TEST(DesktopKeys, TheWindowIsTitledVaxil)
{
    EXPECT_EQ("caption Vaxil\n", probe("caption").output);
}

// Eleven flips hold ten frame times; the console's pace unless turned off.
TEST(DesktopKeys, FramesLastFiftyMillisecondsUnlessPacingIsOff)
{
    const CommandRun paced = probe("flips:11");
    EXPECT_GE(flipMilliseconds(paced.output), 500) << paced.output;
    const CommandRun slower = probe("flips:6", "DESKTOP_FRAME_MS=100 ");
    EXPECT_GE(flipMilliseconds(slower.output), 500) << slower.output;
    const CommandRun unpaced = probe("flips:11", "DESKTOP_FRAME_MS=0 ");
    EXPECT_GE(flipMilliseconds(unpaced.output), 0) << unpaced.output;
    EXPECT_LT(flipMilliseconds(unpaced.output), 250) << unpaced.output;
}

TEST(DesktopKeys, ClosingTheWindowEndsThePreview)
{
    const CommandRun result = probe("down:97 quit down:97");
    EXPECT_EQ("joystick 0 button 12 down\ndrained\nWindow closed: the desktop preview ends.\n", result.output);
    EXPECT_EQ(0, result.status);
}

TEST(DesktopKeys, LoadsNoSdlIntoProgramsWithoutIt)
{
    const CommandRun result = runCommand("LD_PRELOAD=" DESKTOP_KEYS_LIBRARY " cat /proc/self/maps");
    EXPECT_NE(std::string::npos, result.output.find("desktop_keys")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("libSDL")) << result.output;
}
