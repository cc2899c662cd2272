// Runs under the desktop keys preload: pushes the key events named on the command
// line ("down:SYM" or "up:SYM", SYM an SDLKey number, "quit" for the window's close),
// reads each back, alternately with SDL_PollEvent and SDL_WaitEvent, then empties the
// queue with SDL_PollEvent, and prints what the program sees, one line per event and
// "drained" after each emptying. "caption" prints the window's title; "flips:N" flips
// the screen N times and prints how many milliseconds that took.
#include <chrono>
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

void flip(int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        SDL_Flip(SDL_GetVideoSurface());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%d flips in %lld ms\n", times,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

void printCaption()
{
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    std::printf("caption %s\n", title ? title : "(none)");
}

void readBack(int argumentIndex)
{
    SDL_Event event;
    const int got = argumentIndex % 2 ? SDL_PollEvent(&event) : SDL_WaitEvent(&event);
    if (!got) {
        std::printf("nothing\n");
        return;
    }
    print(event);
    while (SDL_PollEvent(&event))
        print(event);
    std::printf("drained\n");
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
        if (std::strcmp(argv[i], "caption") == 0) {
            printCaption();
        } else if (std::strncmp(argv[i], "flips:", 6) == 0) {
            flip(std::atoi(argv[i] + 6));
        } else {
            SDL_Event pushed = eventFor(argv[i]);
            SDL_PushEvent(&pushed);
            readBack(i);
        }
        std::fflush(stdout);
    }
    SDL_Quit();
    return 0;
}
