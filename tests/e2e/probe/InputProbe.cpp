// A tiny SDL program that reports the joystick events it receives, for testing the console
// stand-in's input injection without the shell.
// Commands, run in order: "wait N" (N SDL_WaitEvent calls), "poll N" (N frames, each
// draining the queue), "fill RRGGBB" (fill the screen and flip), "paint RRGGBB" (fill
// without flipping), "exec" (replace the process by the probe running the rest).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <unistd.h>

namespace {

std::string describe(const SDL_Event& event)
{
    if (event.type == SDL_JOYBUTTONDOWN)
        return "down " + std::to_string(event.jbutton.button);
    if (event.type == SDL_JOYBUTTONUP)
        return "up " + std::to_string(event.jbutton.button);
    return "";
}

void fillScreen(const std::string& hex, bool flip)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    if (flip)
        SDL_Flip(screen);
}

void pollFrames(int frames)
{
    for (int frame = 1; frame <= frames; ++frame) {
        std::string line = "frame " + std::to_string(frame) + ":";
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            std::string text = describe(event);
            if (!text.empty())
                line += " " + text;
        }
        std::printf("%s\n", line.c_str());
    }
}

void waitEvents(int count)
{
    for (int i = 0; i < count; ++i) {
        SDL_Event event;
        std::string text;
        while (text.empty()) {
            SDL_WaitEvent(&event);
            text = describe(event);
        }
        std::printf("wait: %s\n", text.c_str());
    }
}

void replaceProcess(char** argv, int next)
{
    std::vector<char*> arguments(1, argv[0]);
    for (int i = next; argv[i] != nullptr; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    std::fflush(stdout);
    SDL_Quit();
    execv("/proc/self/exe", arguments.data());
    std::perror("exec");
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0 || !SDL_SetVideoMode(320, 240, 16, 0))
        return 1;
    for (int i = 1; i < argc; ++i) {
        std::string command = argv[i];
        std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (command == "exec")
            replaceProcess(argv, i + 1);
        else if (command == "wait")
            waitEvents(std::atoi(value.c_str()));
        else if (command == "poll")
            pollFrames(std::atoi(value.c_str()));
        else if (command == "fill" || command == "paint")
            fillScreen(value, command == "fill");
        ++i;
    }
    SDL_Quit();
    return 0;
}
