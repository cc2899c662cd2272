// The desktop preview's keyboard stand-in, preloaded into a small SDL program:
// what that program reads back from SDL's event functions.
#include <cstdio>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

struct ProcessRun {
    std::string output;
    int status;
};

ProcessRun runCommand(const std::string& command)
{
    ProcessRun result{std::string(), -1};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char block[512];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, pipe)) > 0)
        result.output.append(block, count);
    result.status = pclose(pipe);
    return result;
}

ProcessRun probe(const std::string& events)
{
    return runCommand("SDL_VIDEODRIVER=dummy LD_PRELOAD=" DESKTOP_KEYS_LIBRARY " " DESKTOP_KEYS_PROBE " " + events
               + " 2>&1");
}

}

TEST(DesktopKeys, MappedKeysArriveAsJoystickButtonsOthersUnchanged)
{
    // SDLK numbers: up arrow 273, Enter 13, a 97, keypad 7 263, q 113, F1 282.
    const ProcessRun result = probe("down:273 up:273 down:13 down:97 up:97 down:263 down:113 down:282");
    EXPECT_EQ("joystick 0 button 0 down\n"
              "joystick 0 button 0 up\n"
              "joystick 0 button 8 down\n"
              "joystick 0 button 12 down\n"
              "joystick 0 button 12 up\n"
              "joystick 0 button 1 down\n"
              "joystick 0 button 10 down\n"
              "key 282 down\n",
              result.output);
    EXPECT_EQ(0, result.status);
}

TEST(DesktopKeys, ClosingTheWindowEndsThePreview)
{
    const ProcessRun result = probe("down:97 quit down:97");
    EXPECT_EQ("joystick 0 button 12 down\nWindow closed: the desktop preview ends.\n", result.output);
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.status;
}

TEST(DesktopKeys, LoadsNoSdlIntoProgramsWithoutIt)
{
    const ProcessRun result = runCommand("LD_PRELOAD=" DESKTOP_KEYS_LIBRARY " cat /proc/self/maps");
    EXPECT_NE(std::string::npos, result.output.find("desktop_keys")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("libSDL")) << result.output;
}
