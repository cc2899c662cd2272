// Headless screen for tests: SDL's dummy video driver at 320x240x16, the DejaVu
// fonts, pixel read-back, image comparison with failure images, and button events.
#ifndef VAXIL_TESTS_SCREENFIXTURE_H
#define VAXIL_TESTS_SCREENFIXTURE_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

// The console's joystick button numbers.
namespace Joy {
enum Button {
    Up = 0, UpLeft = 1, Left = 2, DownLeft = 3, Down = 4, DownRight = 5, Right = 6, UpRight = 7,
    Start = 8, Select = 9, L = 10, R = 11, A = 12, B = 13, X = 14, Y = 15,
    VolumeUp = 16, VolumeDown = 17, Click = 18
};
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// Queues an SDL_JOYBUTTONDOWN / SDL_JOYBUTTONUP event for a console button number.
void pushButtonDown(int joystickButton);
void pushButtonUp(int joystickButton);

// Full path of a font file in Debian's fonts-dejavu-core.
std::string dejaVuPath(const std::string& file);

// The colour of one pixel of a surface (the video surface by default).
Rgb pixelAt(int x, int y, SDL_Surface* surface = 0);
// What an opaque 0xRRGGBBAA colour reads back as on the 16-bit screen.
Rgb screenRgb(Uint32 color);

// A new copy of a surface in the video surface's format; free with SDL_FreeSurface.
SDL_Surface* copyOfScreen(SDL_Surface* source = 0);
// Opaque drawing for expected images; corners are inclusive, as SDL_gfx takes them.
void fillBox(SDL_Surface* image, int x1, int y1, int x2, int y2, Uint32 color);
void outlineBox(SDL_Surface* image, int x1, int y1, int x2, int y2, Uint32 color);

// Pixel-exact comparison of two surfaces by colour, within region when given.
// On a mismatch writes <name>-actual.png and <name>-expected.png into
// <build dir>/test-images and names the first differing pixel.
::testing::AssertionResult imagesMatch(SDL_Surface* actual, SDL_Surface* expected,
                                       const std::string& name, const SDL_Rect* region = 0);

// Each test gets a fresh 320x240x16 screen, SDL_ttf, DejaVuSans at 12 points,
// an empty event queue and a cleared inputState. A test still running after a
// minute (a screen waiting for input that never comes) ends the test binary
// with a message naming it: SDL turns SIGTERM into a quit event, which a
// waiting screen ignores, so an outside timeout cannot end it.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    SDL_Surface* screen = nullptr;
    TTF_Font* font = nullptr;

private:
    std::thread watchdog;
    std::mutex watchdogMutex;
    std::condition_variable watchdogWake;
    bool finished = false;
};

#endif
