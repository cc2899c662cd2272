/* The desktop preview's console: on a PC, keyboard keys become the console's
 * joystick button events, and frames take as long as the console needs for them.
 *
 * Loaded with LD_PRELOAD into the shell (and, harmlessly, into every process it
 * starts). It interposes SDL_PollEvent and SDL_WaitEvent, SDL_Flip and
 * SDL_SetVideoMode, finds the real ones with dlsym(RTLD_NEXT) and links no SDL
 * itself. A mapped key's down and up events are rewritten into button down and up
 * events of joystick 0; other events pass unchanged. The key for L and R together
 * gives both buttons' events, the second one from the very next event call, so a
 * screen that empties the queue sees both held in one frame. Closing the window
 * (or Ctrl-C, which SDL reports the same way) ends the preview, since the shell
 * itself never reacts to that event.
 *
 * Each flipped frame is shown no sooner than DESKTOP_FRAME_MS milliseconds after
 * the one before (default 50, about what the console takes to draw a file browser
 * frame; 0 turns the pacing off), so held buttons and the text view's scrolling
 * move at the console's speed. The window is titled "Vaxil".
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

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

/* Presses L and R together: L's event first, then R's. */
static const SDLKey shouldersKey = SDLK_e;

enum { DefaultFrameMilliseconds = 50 };

typedef int (*EventFunction)(SDL_Event*);

/* A real SDL function, in the type of each interposed one (ISO C has no cast
 * from an object pointer to a function pointer). */
union RealFunction {
    void* symbol;
    EventFunction event;
    int (*flip)(SDL_Surface*);
    SDL_Surface* (*setVideoMode)(int, int, int, Uint32);
    void (*setCaption)(const char*, const char*);
};

static union RealFunction realFunction(const char* name)
{
    union RealFunction found;
    found.symbol = dlsym(RTLD_NEXT, name);
    return found;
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

/* R's event of the L and R key, handed out by the next event call. */
static SDL_Event pendingEvent;
static int eventPending;

static void makeButtonEvent(SDL_Event* event, int button, int pressed)
{
    event->type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.which = 0;
    event->jbutton.button = (Uint8)button;
    event->jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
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
    pressed = event->type == SDL_KEYDOWN;
    if (event->key.keysym.sym == shouldersKey) {
        makeButtonEvent(event, L, pressed);
        pendingEvent = *event;
        pendingEvent.jbutton.button = R;
        eventPending = 1;
        return;
    }
    button = buttonOfKey(event->key.keysym.sym);
    if (button >= 0)
        makeButtonEvent(event, button, pressed);
}

/* Hands out the pending event, or calls the real SDL function of that name and
 * turns a mapped key into a button. */
static int forwardAndTranslate(EventFunction* real, const char* name, SDL_Event* event)
{
    int got;
    if (eventPending) {
        if (event) {
            *event = pendingEvent;
            eventPending = 0;
        }
        return 1;
    }
    if (!*real)
        *real = realFunction(name).event;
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

static long frameMilliseconds(void)
{
    const char* setting = getenv("DESKTOP_FRAME_MS");
    char* end;
    long milliseconds;
    if (setting == NULL || *setting == '\0')
        return DefaultFrameMilliseconds;
    milliseconds = strtol(setting, &end, 10);
    if (*end != '\0' || milliseconds < 0)
        return DefaultFrameMilliseconds;
    return milliseconds;
}

static long millisecondsSince(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start->tv_sec) * 1000 + (now.tv_nsec - start->tv_nsec) / 1000000;
}

/* Sleeps until the frame before has been shown for the frame time. */
static void waitForFrameTime(void)
{
    static struct timespec lastShown;
    static int shownBefore;
    long remaining = frameMilliseconds();
    if (shownBefore)
        remaining -= millisecondsSince(&lastShown);
    if (shownBefore && remaining > 0) {
        struct timespec pause;
        pause.tv_sec = remaining / 1000;
        pause.tv_nsec = remaining % 1000 * 1000000;
        nanosleep(&pause, NULL);
    }
    clock_gettime(CLOCK_MONOTONIC, &lastShown);
    shownBefore = 1;
}

int SDL_Flip(SDL_Surface* screen)
{
    union RealFunction real = realFunction("SDL_Flip");
    waitForFrameTime();
    return real.flip ? real.flip(screen) : -1;
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int depth, Uint32 flags)
{
    union RealFunction real = realFunction("SDL_SetVideoMode");
    union RealFunction setCaption = realFunction("SDL_WM_SetCaption");
    SDL_Surface* screen = real.setVideoMode ? real.setVideoMode(width, height, depth, flags) : NULL;
    if (screen && setCaption.setCaption)
        setCaption.setCaption("Vaxil", "Vaxil");
    return screen;
}
