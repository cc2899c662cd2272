// Deterministic per-frame input for screens under test. The test binary's own
// SDL_Flip shows each frame through libSDL's and then runs the steps scheduled
// for that frame: queue button events, or keep a copy of the frame.
#ifndef VAXIL_TESTS_FRAMESCRIPT_H
#define VAXIL_TESTS_FRAMESCRIPT_H

#include <map>
#include <vector>

#include <SDL/SDL.h>

// Frames are numbered from 0 by the flips seen while the script is alive, so the
// steps "at frame k" run right after the (k+1)th flip, before the screen reads input.
// At most one script is alive at a time. When a screen is still flipping frameLimit
// frames after the last step, SDL_Flip throws std::runtime_error, ending the test.
class FrameScript {
public:
    FrameScript();
    ~FrameScript();

    FrameScript& press(int frame, int joystickButton);
    FrameScript& release(int frame, int joystickButton);
    // A down and an up event in the queue at once.
    FrameScript& tap(int frame, int joystickButton);
    FrameScript& capture(int frame);

    // Flips seen so far.
    int flips() const { return flipCount; }
    // The copy kept at frame k (null when none was kept); owned by the script.
    SDL_Surface* frame(int k) const;

    int frameLimit = 10000;

    // Called by the interposed SDL_Flip after each frame is shown.
    void afterFlip();

private:
    FrameScript(const FrameScript&) = delete;
    FrameScript& operator=(const FrameScript&) = delete;

    struct Step {
        enum Kind { Down, Up, Capture } kind;
        int button;
    };
    std::multimap<int, Step> steps;
    std::map<int, SDL_Surface*> captures;
    int flipCount = 0;
};

#endif
