// The whole visit to the menu: start-up, the Shell, shut-down, hand-over,
// and the two handlers of the fatal error.
#include "core/Entry.h"

#include <cstdio>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "config/FatalError.h"
#include "core/Launch.h"
#include "core/Paths.h"
#include "core/Shell.h"
#include "core/ShmFiles.h"
#include "core/Startup.h"
#include "core/StateFile.h"
#include "core/SystemShell.h"
#include "ui/MessagePopup.h"

namespace {

void prepare(char** argv)
{
    setDefaultLaunch();
    findExecutableDirectory(argv);
    rememberProgramName(argv[0] ? argv[0] : "");
    ensureTmpfs();
    killStaleLaunchers();
}

void setVideoMode()
{
    std::printf("Setting video mode... ");
    if (!SDL_SetVideoMode(320, 240, 16, 0))
        raiseFatalError(SDL_GetError());
    std::puts("ok.");
}

// Recorded before the report is shown, so that the next start opens on the main
// menu even if this one never gets past the report: the saved place may be what failed.
void forgetPlace()
{
    releaseCaptures();
    writeStateFile(stateFilePath, "", -1);
}

void reportFatalError(const std::string& error)
{
    const std::string message =
        "Oops! A critical error occurred. Vaxil\ncannot continue.\n\n"
        "The following error occurred:\n\n" + error;
    std::fprintf(stderr, "%s\n", message.c_str());
    showTextView(message);
}

// From the cursor to deleting the Shell; a fatal error here is shown on the
// screen, and the visit still ends in the hand-over.
void runShell(int argc, char** argv)
{
    Shell* shell = 0;
    try {
        SDL_ShowCursor(SDL_DISABLE);
        shell = new Shell();
        shell->showFailureReport(argc, argv);
        releaseCaptures();
        shell->run();
        Shell* finished = shell;
        shell = 0;
        delete finished;
    } catch (std::string* error) {
        delete shell;
        forgetPlace();
        reportFatalError(*error);
    }
}

}

int runVaxil(int argc, char** argv)
{
    prepare(argv);
    std::printf("Initializing SDL... ");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        return 1;
    std::puts("ok.");
    bool ttfStarted = false;
    try {
        SDL_JoystickOpen(0);
        if (TTF_Init() == -1)
            raiseFatalError(SDL_GetError());
        ttfStarted = true;
        setVideoMode();
        runShell(argc, argv);
        TTF_Quit();
    } catch (std::string* error) {
        if (ttfStarted)
            TTF_Quit();
        std::fprintf(stderr, "Irrecoverable error: %s", error->c_str());
        SDL_Quit();
        return 1;
    }
    SDL_Quit();
    handOver();
    return 1;
}
