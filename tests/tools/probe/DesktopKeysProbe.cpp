// Runs under the desktop keys preload: pushes the key events named on the command
// line ("down:SYM" or "up:SYM", SYM an SDLKey number, "quit" for the window's close),
// reads each back, alternately with SDL_PollEvent and SDL_WaitEvent, and prints what
// the program sees, one line per event.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL/SDL.h>

namespace {

SDL_Event eventFor(const char* argument)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    if (std::strcmp(argument, "quit") == 0) {
        event.type = SDL_QUIT;
        return event;
    }
    const bool down = std::strncmp(argument, "down:", 5) == 0;
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(std::atoi(std::strchr(argument, ':') + 1));
    return event;
}

void print(const SDL_Event& event)
{
    if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
        std::printf("joystick %d button %d %s\n", event.jbutton.which, event.jbutton.button,
                    event.jbutton.state == SDL_PRESSED ? "down" : "up");
    else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        std::printf("key %d %s\n", event.key.keysym.sym, event.type == SDL_KEYDOWN ? "down" : "up");
    else
        std::printf("event %d\n", event.type);
}

}

int main(int argc, char** argv)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(320, 240, 16, 0)) {
        std::fprintf(stderr, "probe: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    for (int i = 1; i < argc; ++i) {
        SDL_Event pushed = eventFor(argv[i]);
        SDL_PushEvent(&pushed);
        const int got = i % 2 ? SDL_PollEvent(&event) : SDL_WaitEvent(&event);
        if (got)
            print(event);
        else
            std::printf("nothing\n");
        std::fflush(stdout);
    }
    SDL_Quit();
    return 0;
}
