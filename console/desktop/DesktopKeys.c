/* The desktop preview's joystick: on a PC, keyboard keys become the console's
 * joystick button events before the shell sees them.
 *
 * Loaded with LD_PRELOAD into the shell (and, harmlessly, into every process it
 * starts). It interposes SDL_PollEvent and SDL_WaitEvent, finds the real ones with
 * dlsym(RTLD_NEXT) and links no SDL itself. A mapped key's down and up events are
 * rewritten into button down and up events of joystick 0; other events pass
 * unchanged. Closing the window (or Ctrl-C, which SDL reports the same way) ends
 * the preview, since the shell itself never reacts to that event.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <SDL/SDL.h>

/* The console's joystick button numbers. */
enum {
    Up = 0, UpLeft = 1, Left = 2, DownLeft = 3, Down = 4, DownRight = 5, Right = 6, UpRight = 7,
    Start = 8, Select = 9, L = 10, R = 11, A = 12, B = 13, X = 14, Y = 15,
    VolumeUp = 16, VolumeDown = 17, Click = 18
};

/* The key map, as console/desktop/KEYS.md lists it. */
static const struct KeyButton {
    SDLKey key;
    Uint8 button;
} keyMap[] = {
    { SDLK_UP, Up }, { SDLK_DOWN, Down }, { SDLK_LEFT, Left }, { SDLK_RIGHT, Right },
    { SDLK_KP8, Up }, { SDLK_KP2, Down }, { SDLK_KP4, Left }, { SDLK_KP6, Right },
    { SDLK_KP7, UpLeft }, { SDLK_KP9, UpRight }, { SDLK_KP1, DownLeft }, { SDLK_KP3, DownRight },
    { SDLK_KP5, Click }, { SDLK_SPACE, Click },
    { SDLK_RETURN, Start }, { SDLK_KP_ENTER, Start },
    { SDLK_BACKSPACE, Select }, { SDLK_TAB, Select },
    { SDLK_q, L }, { SDLK_PAGEUP, L }, { SDLK_w, R }, { SDLK_PAGEDOWN, R },
    { SDLK_a, A }, { SDLK_b, B }, { SDLK_x, X }, { SDLK_y, Y },
    { SDLK_PLUS, VolumeUp }, { SDLK_EQUALS, VolumeUp }, { SDLK_KP_PLUS, VolumeUp },
    { SDLK_MINUS, VolumeDown }, { SDLK_KP_MINUS, VolumeDown },
};

typedef int (*EventFunction)(SDL_Event*);

static EventFunction realFunction(const char* name)
{
    union {
        void* symbol;
        EventFunction function;
    } found;
    found.symbol = dlsym(RTLD_NEXT, name);
    return found.function;
}

/* The button of a key, or -1 when the key is not mapped. */
static int buttonOfKey(SDLKey key)
{
    unsigned int i;
    for (i = 0; i < sizeof keyMap / sizeof keyMap[0]; ++i) {
        if (keyMap[i].key == key)
            return keyMap[i].button;
    }
    return -1;
}

static void translate(SDL_Event* event)
{
    int button;
    int pressed;
    if (event->type == SDL_QUIT) {
        fputs("Window closed: the desktop preview ends.\n", stderr);
        exit(0);
    }
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP)
        return;
    button = buttonOfKey(event->key.keysym.sym);
    if (button < 0)
        return;
    pressed = event->type == SDL_KEYDOWN;
    event->type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.which = 0;
    event->jbutton.button = (Uint8)button;
    event->jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
}

/* Calls the real SDL function of that name and turns a mapped key into a button. */
static int forwardAndTranslate(EventFunction* real, const char* name, SDL_Event* event)
{
    int got;
    if (!*real)
        *real = realFunction(name);
    if (!*real)
        return 0;
    got = (*real)(event);
    if (got && event)
        translate(event);
    return got;
}

int SDL_PollEvent(SDL_Event* event)
{
    static EventFunction real;
    return forwardAndTranslate(&real, "SDL_PollEvent", event);
}

int SDL_WaitEvent(SDL_Event* event)
{
    static EventFunction real;
    return forwardAndTranslate(&real, "SDL_WaitEvent", event);
}
