// Headless screen for tests (see ScreenFixture.h).
#include "support/ScreenFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "tools/png/PngWriter.h"
#include "ui/Input.h"

// Gives each screen test a fresh SDL screen and font, with helpers to queue buttons, draw expected
// images and compare pixels. Colours are mapped and read through each surface's own format, so an
// expected image made with copyOfScreen rounds them as the screen does. imagesMatch reports the
// first difference through the operator here. SetUp starts a watchdog thread before SDL, and
// TearDown shuts SDL down before it stops and joins that thread.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

static void pushButtonEvent(Uint8 type, int joystickButton)
{
    SDL_Event event;
    event.type = type;
    event.jbutton.type = type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(joystickButton);
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // On failure the assertion records a fatal failure and returns from this helper only; the
    // calling code goes on.
    ASSERT_EQ(0, SDL_PushEvent(&event)) << SDL_GetError();
}

void pushButtonDown(int joystickButton)
{
    pushButtonEvent(SDL_JOYBUTTONDOWN, joystickButton);
}

void pushButtonUp(int joystickButton)
{
    pushButtonEvent(SDL_JOYBUTTONUP, joystickButton);
}

std::string dejaVuPath(const std::string& file)
{
    return "/usr/share/fonts/truetype/dejavu/" + file;
}

static Uint32 readPixel(SDL_Surface* surface, int x, int y)
{
    // Rows are pitch bytes apart, which can be more than the width times the pixel size because of
    // padding.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch
                     + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    // Three-byte pixels have no integer type to read them with, so the value is put together
    // lowest byte first.
    case 3: return p[0] | p[1] << 8 | p[2] << 16;
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}

static Rgb rgbOf(SDL_Surface* surface, Uint32 pixel)
{
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return Rgb{r, g, b};
}

Rgb pixelAt(int x, int y, SDL_Surface* surface)
{
    if (!surface)
        surface = SDL_GetVideoSurface();
    SDL_LockSurface(surface);
    Rgb result = rgbOf(surface, readPixel(surface, x, y));
    SDL_UnlockSurface(surface);
    return result;
}

static Uint32 mapOpaque(SDL_Surface* surface, Uint32 color)
{
    return SDL_MapRGB(surface->format, color >> 24 & 0xFF, color >> 16 & 0xFF, color >> 8 & 0xFF);
}

Rgb screenRgb(Uint32 color)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    // Mapping to the screen's format and back drops the bits it cannot hold, so the result can be
    // compared directly with pixelAt.
    return rgbOf(screen, mapOpaque(screen, color));
}

SDL_Surface* copyOfScreen(SDL_Surface* source)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!source)
        source = screen;
    // Converts even when the formats already agree, so the caller gets a separate surface that
    // later drawing on the screen does not change. A video mode has to be set.
    return SDL_ConvertSurface(source, screen->format, SDL_SWSURFACE);
}

void fillBox(SDL_Surface* image, int x1, int y1, int x2, int y2, Uint32 color)
{
    // Corners may come in either order and lie outside the image. At width 320, x from 330 to -5
    // becomes 0 to 319, while 330 to 340 leaves left 330 above right 319 and nothing is drawn.
    // Clipping comes before the casts to 16 bits, which could wrap.
    int left = std::max(0, std::min(x1, x2)), right = std::min(image->w - 1, std::max(x1, x2));
    int top = std::max(0, std::min(y1, y2)), bottom = std::min(image->h - 1, std::max(y1, y2));
    if (left > right || top > bottom)
        return;
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(left);
    rect.y = static_cast<Sint16>(top);
    // Both corners belong to the box, so columns 10 to 12 make a width of 3.
    rect.w = static_cast<Uint16>(right - left + 1);
    rect.h = static_cast<Uint16>(bottom - top + 1);
    SDL_FillRect(image, &rect, mapOpaque(image, color));
}

void outlineBox(SDL_Surface* image, int x1, int y1, int x2, int y2, Uint32 color)
{
    fillBox(image, x1, y1, x2, y1, color);
    fillBox(image, x1, y2, x2, y2, color);
    fillBox(image, x1, y1, x1, y2, color);
    fillBox(image, x2, y1, x2, y2, color);
}

static std::string failureImagePath(const std::string& name, const char* which)
{
    std::string directory = std::string(VAXIL_BINARY_DIR) + "/test-images";
    // The result is ignored because the directory is often there from an earlier failure.
    mkdir(directory.c_str(), 0777);
    return directory + "/" + name + "-" + which + ".png";
}

::testing::AssertionResult imagesMatch(SDL_Surface* actual, SDL_Surface* expected,
                                       const std::string& name, const SDL_Rect* region)
{
    if (!actual || !expected)
        return ::testing::AssertionFailure() << name << ": missing image";
    if (actual->w != expected->w || actual->h != expected->h)
        return ::testing::AssertionFailure() << name << ": sizes differ: " << actual->w << "x"
                                             << actual->h << " against " << expected->w << "x"
                                             << expected->h;
    SDL_Rect whole = {0, 0, static_cast<Uint16>(actual->w), static_cast<Uint16>(actual->h)};
    // A given region has to lie within the images, since the loops read its pixels without
    // clipping.
    const SDL_Rect& r = region ? *region : whole;
    int differing = 0;
    std::ostringstream first;
    SDL_LockSurface(actual);
    SDL_LockSurface(expected);
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            Rgb a = rgbOf(actual, readPixel(actual, x, y));
            Rgb e = rgbOf(expected, readPixel(expected, x, y));
            // The count goes up for each differing pixel, but only the first finds it at 0 and
            // writes its position and colours.
            if (a != e && differing++ == 0)
                first << "first at (" << x << ", " << y << "): " << a << " instead of " << e;
        }
    }
    SDL_UnlockSurface(expected);
    SDL_UnlockSurface(actual);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    std::string actualPath = failureImagePath(name, "actual");
    std::string expectedPath = failureImagePath(name, "expected");
    writePng(actual, actualPath, PngChannels::Rgb);
    writePng(expected, expectedPath, PngChannels::Rgb);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, "
                                         << first.str() << "; see " << actualPath << " and "
                                         << expectedPath;
}

void ScreenFixture::SetUp()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Reset before the thread starts, so that the watchdog cannot see a stale value.
    finished = false;
    // Started first, so that a hang in the SDL calls below is covered too. The name is captured by
    // value because the thread outlives this function's locals.
    watchdog = std::thread([this, name] {
        std::unique_lock<std::mutex> lock(watchdogMutex);
        // The predicate is checked before waiting and after each wake, so a test that finishes
        // early or a spurious wake is handled correctly.
        if (!watchdogWake.wait_for(lock, std::chrono::seconds(60), [this] { return finished; })) {
            std::fprintf(stderr, "%s still running after 60 s: ended\n", name.c_str());
            // Ends the process without running destructors or exit handlers, as the stuck test is
            // still using their objects.
            std::_Exit(1);
        }
    });
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK)) << SDL_GetError();
    // SDL delivers joystick events only for opened devices, but the tests queue their own, so a
    // missing joystick does not matter.
    SDL_JoystickOpen(0);
    screen = SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
    ASSERT_TRUE(screen != nullptr) << SDL_GetError();
    ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
    font = TTF_OpenFont(dejaVuPath("DejaVuSans.ttf").c_str(), 12);
    ASSERT_TRUE(font != nullptr) << TTF_GetError();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    inputState.held = 0;
    inputState.acknowledged = 0;
}

void ScreenFixture::TearDown()
{
    // The font is null when an assertion stopped SetUp early, as TearDown still runs then. It has
    // to be closed before TTF_Quit.
    if (font)
        TTF_CloseFont(font);
    font = nullptr;
    TTF_Quit();
    SDL_Quit();
    screen = nullptr;
    {
        // The lock ends with this block: the watchdog must take the mutex again to leave its wait,
        // so holding it through join would deadlock.
        std::lock_guard<std::mutex> lock(watchdogMutex);
        finished = true;
    }
    watchdogWake.notify_one();
    watchdog.join();
}
