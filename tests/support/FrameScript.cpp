// Deterministic per-frame input for screens under test (see FrameScript.h).
#include "support/FrameScript.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "support/ScreenFixture.h"

// Runs scripted button input and screen copies in step with SDL's flips. The SDL_Flip defined here
// shows the frame through the real one, then hands over to the live script, found through
// activeScript. afterFlip takes the steps stored under that flip's number and queues their events
// or keeps a copy of the screen. A step has to be added before its frame is flipped, as a number
// that has passed is not looked up again.
static FrameScript* activeScript = nullptr;

FrameScript::FrameScript()
{
    if (activeScript)
        throw std::logic_error("only one FrameScript may be alive");
    activeScript = this;
}

FrameScript::~FrameScript()
{
    activeScript = nullptr;
    for (auto& kept : captures)
        SDL_FreeSurface(kept.second);
}

FrameScript& FrameScript::press(int frame, int joystickButton)
{
    // A multimap keeps steps of equal frame in insertion order, so tap's down event is queued
    // ahead of its up event.
    steps.insert({frame, Step{Step::Down, joystickButton}});
    return *this;
}

FrameScript& FrameScript::release(int frame, int joystickButton)
{
    steps.insert({frame, Step{Step::Up, joystickButton}});
    return *this;
}

FrameScript& FrameScript::tap(int frame, int joystickButton)
{
    return press(frame, joystickButton).release(frame, joystickButton);
}

FrameScript& FrameScript::capture(int frame)
{
    steps.insert({frame, Step{Step::Capture, 0}});
    return *this;
}

SDL_Surface* FrameScript::frame(int k) const
{
    auto kept = captures.find(k);
    return kept == captures.end() ? nullptr : kept->second;
}

void FrameScript::afterFlip()
{
    int current = flipCount++;
    auto range = steps.equal_range(current);
    for (auto step = range.first; step != range.second; ++step) {
        if (step->second.kind == Step::Down)
            pushButtonDown(step->second.button);
        else if (step->second.kind == Step::Up)
            pushButtonUp(step->second.button);
        else if (!captures.count(current))
            captures[current] = copyOfScreen();
    }
    // With the last step at frame 5 and the default limit, flip 10006 is the first to throw.
    int lastStep = steps.empty() ? 0 : steps.rbegin()->first;
    if (current > lastStep + frameLimit)
        throw std::runtime_error("the screen is still running " + std::to_string(frameLimit)
                                 + " frames after the script's last step");
}

typedef int (*FlipFunction)(SDL_Surface*);

// Interposes libSDL's SDL_Flip for the whole test binary.
extern "C" int SDL_Flip(SDL_Surface* screen)
{
    // RTLD_NEXT skips this definition and finds libSDL's; a plain call to SDL_Flip would recurse.
    static FlipFunction realFlip =
        reinterpret_cast<FlipFunction>(dlsym(RTLD_NEXT, "SDL_Flip"));
    int result = realFlip(screen);
    if (activeScript)
        activeScript->afterFlip();
    return result;
}
