// The shared button state: folding events, acknowledging, forgetting, polling and waiting.
#include "ui/Input.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/ScreenFixture.h"

namespace {

// Checks how button events become the set of pressed buttons, which is the held bits without the
// acknowledged ones. The table-driven test hands its events straight to applyButtonEvent through
// run(), while the polling and waiting tests mostly queue them and let pollButtons or waitButtons
// fetch them. Both ways change the one global inputState, so a test that plays several sequences
// has to clear it in between.
SDL_Event buttonEvent(Uint8 type, int joystickButton)
{
    SDL_Event event;
    event.type = type;
    event.jbutton.type = type;
    event.jbutton.which = 3;  // the joystick index plays no part
    event.jbutton.button = static_cast<Uint8>(joystickButton);
    // SDL sets this to 1 for a press; here it stays 0 for presses too, so the type alone has to
    // tell a press from a release.
    event.jbutton.state = 0;
    return event;
}

SDL_Event keyEvent()
{
    SDL_Event event;
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_a;
    return event;
}

// Press and Release carry a joystick number, which still has to become a bit; Acknowledge and
// Forget carry the bits themselves, so Joy::A and A are not interchangeable. Key ignores the
// value.
struct Step {
    enum Kind { Press, Release, Key, Acknowledge, Forget } kind;
    int value;  // joystick button number, or ButtonBits
};

void run(const Step& step)
{
    switch (step.kind) {
    case Step::Press: applyButtonEvent(buttonEvent(SDL_JOYBUTTONDOWN, step.value)); break;
    case Step::Release: applyButtonEvent(buttonEvent(SDL_JOYBUTTONUP, step.value)); break;
    case Step::Key: applyButtonEvent(keyEvent()); break;
    case Step::Acknowledge: acknowledgeButtons(step.value); break;
    case Step::Forget: forgetButtons(step.value); break;
    }
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    Uint32 pressed;
    Uint32 held;
};

const Step::Kind P = Step::Press, U = Step::Release, K = Step::Key, Ack = Step::Acknowledge,
                 F = Step::Forget;

// Acknowledgements are cut down to the held buttons after an event is applied, not before. With A
// acknowledged and then forgotten, a new press sets the held bit first, so the acknowledgement
// survives and A does not count as pressed. A button 19 or key event in between finds A not held
// and clears it, and the next press counts.
const Sequence sequences[] = {
    {"press", {{P, Joy::A}}, A, A},
    {"press twice, release once", {{P, Joy::A}, {P, Joy::A}, {U, Joy::A}}, 0, 0},
    {"release of a button not held", {{P, Joy::B}, {U, Joy::A}}, B, B},
    {"acknowledged while held", {{P, Joy::A}, {Ack, A}}, 0, A},
    {"acknowledged, released, pressed anew", {{P, Joy::A}, {Ack, A}, {U, Joy::A}, {P, Joy::A}}, A, A},
    {"acknowledging a button not held does nothing", {{Ack, A}, {P, Joy::A}}, A, A},
    {"acknowledging keeps the others", {{P, Joy::A}, {P, Joy::Down}, {Ack, A}}, Down, A | Down},
    {"forgotten while held", {{P, Joy::Start}, {F, Start}}, 0, 0},
    {"forgotten, its release changes nothing", {{P, Joy::Start}, {P, Joy::L}, {F, Start}, {U, Joy::Start}}, L, L},
    {"forgotten, pressed anew", {{P, Joy::Start}, {F, Start}, {U, Joy::Start}, {P, Joy::Start}}, Start, Start},
    {"forgetting all twenty", {{P, Joy::A}, {P, Joy::VolumeDown}, {F, static_cast<int>(~KeepNoButtons)}}, 0, 0},
    {"button 19 changes no bit", {{P, Joy::A}, {P, 19}, {P, 255}, {U, 19}}, A, A},
    // Every event, even one that is no button, drops acknowledgements of buttons no longer held.
    {"acknowledged, forgotten, pressed: still acknowledged",
     {{P, Joy::A}, {Ack, A}, {F, A}, {P, Joy::A}}, 0, A},
    {"acknowledged, forgotten, button 19, pressed",
     {{P, Joy::A}, {Ack, A}, {F, A}, {P, 19}, {P, Joy::A}}, A, A},
    {"acknowledged, forgotten, key event, pressed",
     {{P, Joy::A}, {Ack, A}, {F, A}, {K, 0}, {P, Joy::A}}, A, A},
};

class InputTest : public ScreenFixture {};

TEST_F(InputTest, EventSequencesGiveThePressedSet)
{
    for (const Sequence& sequence : sequences) {
        // The fixture is set up once for the whole test, so what the previous sequence left behind
        // has to be cleared here.
        inputState.held = 0;
        inputState.acknowledged = 0;
        for (const Step& step : sequence.steps)
            run(step);
        EXPECT_EQ(sequence.pressed, pressedButtons()) << sequence.name;
        EXPECT_EQ(sequence.held, inputState.held) << sequence.name;
        // A bit acknowledged but not held could swallow the next press of that button.
        EXPECT_EQ(0u, inputState.acknowledged & ~inputState.held) << sequence.name;
    }
}

TEST_F(InputTest, JoystickButtonsMapToTheirBits)
{
    const Uint32 bits[19] = {Up, UpLeft, Left, DownLeft, Down, DownRight, Right, UpRight,
                             Start, Select, L, R, A, B, X, Y, VolumeUp, VolumeDown, Click};
    for (int button = 0; button < 19; ++button)
        EXPECT_EQ(bits[button], buttonBit(button)) << "button " << button;
    EXPECT_EQ(0u, buttonBit(19));
    EXPECT_EQ(0u, buttonBit(-1));
}

TEST(ButtonMasksTest, UnionsHaveTheConsoleValues)
{
    // LeftGroup 0x54 and UpGroup 0x31 share bit 0x10, and RightGroup 0xA8 and DownGroup 0xC2 share
    // 0x80: a diagonal belongs to both of its directions.
    const struct {
        const char* name;
        Uint32 mask, value;
    } masks[] = {
        {"AnyButton", AnyButton, 0xFFFFF},
        {"ConfirmButtons", ConfirmButtons, 0xD00},
        {"MainMenuWakeButtons", MainMenuWakeButtons, 0x1CD0F},
        {"PopupMenuWakeButtons", PopupMenuWakeButtons, 0x1FD0F},
        {"PopupMenuCancelButtons", PopupMenuCancelButtons, 0x13000},
        {"BrowserBackButtons", BrowserBackButtons, 0x3000},
        {"ShoulderButtons", ShoulderButtons, 0xC000},
        {"WarningConfirmButtons", WarningConfirmButtons, 0x24000},
        {"WarningAbortButtons", WarningAbortButtons, 0x1BD0F},
        {"TextViewCloseButtons", TextViewCloseButtons, 0x3FC00},
        {"LeftGroup", LeftGroup, 0x54},
        {"RightGroup", RightGroup, 0xA8},
        {"UpGroup", UpGroup, 0x31},
        {"DownGroup", DownGroup, 0xC2},
        {"ReportDismissButtons", ReportDismissButtons, 0x1FC00},
        {"KeepNoButtons", KeepNoButtons, 0xFFF00000},
    };
    for (const auto& m : masks)
        EXPECT_EQ(m.value, m.mask) << m.name;
}

TEST_F(InputTest, PressAndReleaseBetweenTwoPollsLeavesNoTrace)
{
    pushButtonDown(Joy::Down);
    pushButtonUp(Joy::Down);
    // One poll takes in both queued events before it answers, so the release has already undone
    // the press.
    EXPECT_EQ(0u, pollButtons());
    EXPECT_EQ(0u, inputState.held);
}

TEST_F(InputTest, PollKeepsReportingAHeldButtonUntilAcknowledged)
{
    pushButtonDown(Joy::A);
    EXPECT_EQ(A, pollButtons());
    EXPECT_EQ(A, pollButtons());
    acknowledgeButtons(A);
    EXPECT_EQ(0u, pollButtons());
    pushButtonUp(Joy::A);
    pushButtonDown(Joy::A);
    EXPECT_EQ(A, pollButtons());
}

TEST_F(InputTest, WaitTakesAtLeastOneEventAndReturnsTheWholePressedSet)
{
    applyButtonEvent(buttonEvent(SDL_JOYBUTTONDOWN, Joy::L));
    pushButtonDown(Joy::B);
    pushButtonDown(Joy::A);
    // L is pressed before the call, yet the wait does not return at once: it takes B first, then
    // finds L in the mask and stops.
    EXPECT_EQ(L | B, waitButtons(L | R));
    EXPECT_EQ(L | B | A, pollButtons());  // A's event was still waiting
}

TEST_F(InputTest, WaitSkipsEventsAfterWhichNoMaskButtonIsPressed)
{
    pushButtonDown(Joy::VolumeUp);
    pushButtonUp(Joy::VolumeUp);
    pushButtonDown(Joy::X);
    pushButtonDown(Joy::R);
    pushButtonDown(Joy::Y);
    EXPECT_EQ(X | R, waitButtons(L | R));
    EXPECT_EQ(X | R | Y, pollButtons());
}

TEST_F(InputTest, LThenSelectAnswersTwoWaits)
{
    pushButtonDown(Joy::L);
    pushButtonDown(Joy::Select);
    // L alone already answers, and the wait does not acknowledge it, so the second call still sees
    // 0x4000 and adds 0x20000 for SELECT.
    EXPECT_EQ(0x4000u, waitButtons(WarningConfirmButtons | WarningAbortButtons));
    EXPECT_EQ(0x24000u, waitButtons(WarningConfirmButtons | WarningAbortButtons));
}

}
