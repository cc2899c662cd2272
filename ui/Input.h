// The console's buttons: one process-wide button state shared by every screen.
#ifndef VAXIL_UI_INPUT_H
#define VAXIL_UI_INPUT_H

#include <SDL/SDL.h>

enum ButtonBit {
    Up = 0x1,
    Down = 0x2,
    Left = 0x4,
    Right = 0x8,
    UpLeft = 0x10,
    UpRight = 0x20,
    DownLeft = 0x40,
    DownRight = 0x80,
    Click = 0x100,
    A = 0x400,
    B = 0x800,
    X = 0x1000,
    Y = 0x2000,
    L = 0x4000,
    R = 0x8000,
    Start = 0x10000,
    Select = 0x20000,
    VolumeUp = 0x40000,
    VolumeDown = 0x80000
};

// All twenty bits, the unused 0x200 included.
const Uint32 AnyButton = (1u << 20) - 1;
const Uint32 ConfirmButtons = A | B | Click;
const Uint32 MainMenuWakeButtons = Up | Down | Left | Right | Click | A | B | L | R | Start;
const Uint32 PopupMenuWakeButtons =
    Up | Down | Left | Right | Click | A | B | X | Y | L | R | Start;
const Uint32 PopupMenuCancelButtons = X | Y | Start;
const Uint32 BrowserBackButtons = X | Y;
// The file browser's moves that repeat while held: steps and pages.
const Uint32 BrowserStepButtons = Up | Down;
const Uint32 BrowserPageButtons = Left | Right;
const Uint32 BrowserRepeatButtons = BrowserStepButtons | BrowserPageButtons;
const Uint32 ShoulderButtons = L | R;
const Uint32 WarningConfirmButtons = L | Select;
const Uint32 WarningAbortButtons = Up | Down | Left | Right | Click | A | B | X | Y | R | Start;
const Uint32 TextViewCloseButtons = A | B | X | Y | L | R | Start | Select;
const Uint32 LeftGroup = Left | UpLeft | DownLeft;
const Uint32 RightGroup = Right | UpRight | DownRight;
const Uint32 UpGroup = Up | UpLeft | UpRight;
const Uint32 DownGroup = Down | DownLeft | DownRight;
const Uint32 ReportDismissButtons = A | B | X | Y | L | R | Start;
// held &= KeepNoButtons forgets all twenty buttons.
const Uint32 KeepNoButtons = ~AnyButton;

struct InputState {
    Uint32 held;          // buttons down, as last reported (or until forgotten)
    Uint32 acknowledged;  // held buttons a screen has already acted on
};

extern InputState inputState;

// The ButtonBit of a joystick button number; 0 for numbers outside 0 to 18.
Uint32 buttonBit(int joystickButton);
void applyButtonEvent(const SDL_Event& event);
// held AND NOT acknowledged.
Uint32 pressedButtons();
// Folds every waiting event; never blocks.
Uint32 pollButtons();
// Waits for at least one event, until a bit of mask is pressed; the whole pressed set.
Uint32 waitButtons(Uint32 mask);

// Not reported again until released and pressed anew.
void acknowledgeButtons(Uint32 bits);
// Counts as up until the next down event.
void forgetButtons(Uint32 bits);

#endif
