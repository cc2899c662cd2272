// The process-wide button state and the two ways screens read it.
#include "ui/Input.h"

// Folds SDL joystick events into one shared pair of button sets, which the screens read either by
// polling or by blocking. Events set and clear held bits; a screen that acts on a button then
// acknowledges it or drops it from held, and both ways of reading return held minus acknowledged.
InputState inputState = {0, 0};

// ButtonBit of each joystick button number of the console's driver.
static const Uint32 bitOfJoystickButton[19] = {
    Up, UpLeft, Left, DownLeft, Down, DownRight, Right, UpRight,
    Start, Select, L, R, A, B, X, Y,
    VolumeUp, VolumeDown, Click
};

Uint32 buttonBit(int joystickButton)
{
    if (joystickButton < 0 || joystickButton > 18)
        return 0;
    return bitOfJoystickButton[joystickButton];
}

void applyButtonEvent(const SDL_Event& event)
{
    if (event.type == SDL_JOYBUTTONDOWN)
        inputState.held |= buttonBit(event.jbutton.button);
    else if (event.type == SDL_JOYBUTTONUP)
        inputState.held &= ~buttonBit(event.jbutton.button);
    // A release ends the acknowledgement too, so the next press is reported: held 0x5 and
    // acknowledged 0x4 become 0x1 and 0 when Left goes up.
    inputState.acknowledged &= inputState.held;
}

Uint32 pressedButtons()
{
    return inputState.held & ~inputState.acknowledged;
}

Uint32 pollButtons()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        applyButtonEvent(event);
    return pressedButtons();
}

Uint32 waitButtons(Uint32 mask)
{
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEvent(&event))
            applyButtonEvent(event);
        Uint32 pressed = pressedButtons();
        if (pressed & mask)
            return pressed;
    }
}

void acknowledgeButtons(Uint32 bits)
{
    inputState.acknowledged |= inputState.held & bits;
}

void forgetButtons(Uint32 bits)
{
    inputState.held &= ~bits;
}
