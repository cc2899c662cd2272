// Glyph geometry, in fractions of the glyph's square so any size draws alike.
#include "tools/art/Glyphs.h"

#include <cmath>

#include <SDL/SDL_gfxPrimitives.h>

namespace {

// Maps fractions of the square to surface coordinates.
struct Square {
    int x, y, size;
    // The cast drops the fraction: in a square of 160 at x = 0, 0.32 gives 51.2 and so 51. SDL_gfx
    // takes Sint16, so coordinates must stay below 32768.
    Sint16 px(double f) const { return static_cast<Sint16>(x + f * size); }
    Sint16 py(double f) const { return static_cast<Sint16>(y + f * size); }
    // A length leaves the origin out; with it, a radius would grow with the glyph's position.
    Sint16 len(double f) const { return static_cast<Sint16>(f * size); }
};

void box(SDL_Surface* s, const Square& q, double x1, double y1, double x2, double y2, Uint32 c)
{
    boxColor(s, q.px(x1), q.py(y1), q.px(x2), q.py(y2), c);
}

void roundBox(SDL_Surface* s, const Square& q, double x1, double y1, double x2, double y2,
              double radius, Uint32 c)
{
    roundedBoxColor(s, q.px(x1), q.py(y1), q.px(x2), q.py(y2), q.len(radius), c);
}

void disc(SDL_Surface* s, const Square& q, double cx, double cy, double r, Uint32 c)
{
    filledCircleColor(s, q.px(cx), q.py(cy), q.len(r), c);
}

void triangle(SDL_Surface* s, const Square& q, double x1, double y1, double x2, double y2,
              double x3, double y3, Uint32 c)
{
    filledTrigonColor(s, q.px(x1), q.py(y1), q.px(x2), q.py(y2), q.px(x3), q.py(y3), c);
}

void noteHead(SDL_Surface* s, const Square& q, double cx, double cy, Uint32 c)
{
    // The head is wider than tall: in a square of 128 its radii are 15 and 10 pixels.
    filledEllipseColor(s, q.px(cx), q.py(cy), q.len(0.12), q.len(0.085), c);
}

}

void drawGamepad(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut)
{
    const Square q = {x, y, size};
    roundBox(surface, q, 0.10, 0.32, 0.90, 0.68, 0.14, ink);
    // These discs reach down to 0.79, past the body's edge at 0.68, and so form the two grips.
    disc(surface, q, 0.25, 0.64, 0.15, ink);
    disc(surface, q, 0.75, 0.64, 0.15, ink);
    // Two bars crossed at (0.27, 0.50) make the direction pad. They and the buttons come after the
    // ink, which would cover them otherwise.
    box(surface, q, 0.17, 0.465, 0.37, 0.535, cut);
    box(surface, q, 0.235, 0.40, 0.305, 0.60, cut);
    disc(surface, q, 0.66, 0.44, 0.05, cut);
    disc(surface, q, 0.77, 0.54, 0.05, cut);
    disc(surface, q, 0.66, 0.58, 0.035, cut);
}

void drawFilmFrame(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut)
{
    const Square q = {x, y, size};
    roundBox(surface, q, 0.10, 0.20, 0.90, 0.80, 0.06, ink);
    for (int hole = 0; hole < 6; ++hole) {
        // The left edges run from 0.15 to 0.775, so the last hole ends at 0.835, inside the
        // frame's edge at 0.90.
        const double left = 0.15 + hole * 0.125;
        box(surface, q, left, 0.24, left + 0.06, 0.30, cut);
        box(surface, q, left, 0.70, left + 0.06, 0.76, cut);
    }
    triangle(surface, q, 0.42, 0.38, 0.42, 0.62, 0.63, 0.50, cut);
}

// Nothing is cut out of the notes; the unnamed last parameter keeps the signature that Shape asks
// for.
void drawNotes(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32)
{
    const Square q = {x, y, size};
    noteHead(surface, q, 0.30, 0.74, ink);
    noteHead(surface, q, 0.70, 0.66, ink);
    // The stem rises from the height of the head's centre along its right side: the head ends at
    // 0.30 + 0.12 = 0.42, the stem at 0.43.
    box(surface, q, 0.37, 0.24, 0.43, 0.74, ink);
    box(surface, q, 0.77, 0.16, 0.83, 0.66, ink);
    // The beam slants up to the right between the outer edges of the stems. It spans 0.20 to 0.30
    // on the left and 0.10 to 0.20 on the right, so it covers the stem tops at 0.24 and 0.16.
    const Sint16 beamX[4] = {q.px(0.37), q.px(0.83), q.px(0.83), q.px(0.37)};
    const Sint16 beamY[4] = {q.py(0.20), q.py(0.10), q.py(0.20), q.py(0.30)};
    filledPolygonColor(surface, beamX, beamY, 4, ink);
}

void drawClock(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut)
{
    const Square q = {x, y, size};
    // Each disc covers the middle of the one before, which leaves a ring of cut between radius
    // 0.33 and 0.29. Drawn in another order, the largest would hide the others.
    disc(surface, q, 0.50, 0.50, 0.42, ink);
    disc(surface, q, 0.50, 0.50, 0.33, cut);
    disc(surface, q, 0.50, 0.50, 0.29, ink);
    // The longer hand points up and the shorter one right, so the clock shows three; both run past
    // the centre to meet under the hub.
    box(surface, q, 0.465, 0.27, 0.535, 0.535, cut);
    box(surface, q, 0.465, 0.465, 0.70, 0.535, cut);
    disc(surface, q, 0.50, 0.50, 0.06, cut);
}

// Five points on a circle of radius 0.46, the inner corners on one of 0.19.
void drawStar(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut)
{
    const Square q = {x, y, size};
    Sint16 cornerX[10];
    Sint16 cornerY[10];
    for (int i = 0; i < 10; ++i) {
        // Even points are tips, odd ones inner corners, 36 degrees apart. The start at -90 degrees
        // points up because y grows downwards. The centre sits at 0.53 since the lower tips reach
        // only 0.46 * cos 36 = 0.37 below it: the star spans 0.07 to 0.90.
        const double radius = i % 2 ? 0.19 : 0.46;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        cornerX[i] = q.px(0.50 + radius * std::cos(angle));
        cornerY[i] = q.py(0.53 + radius * std::sin(angle));
    }
    filledPolygonColor(surface, cornerX, cornerY, 10, ink);
    disc(surface, q, 0.50, 0.53, 0.07, cut);
}

void drawDocument(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut)
{
    const Square q = {x, y, size};
    // The page lacks its top right corner, from (0.60, 0.08) to (0.80, 0.28); the triangle drawn
    // next is the fold along that slant.
    const Sint16 pageX[5] = {q.px(0.20), q.px(0.60), q.px(0.80), q.px(0.80), q.px(0.20)};
    const Sint16 pageY[5] = {q.py(0.08), q.py(0.08), q.py(0.28), q.py(0.92), q.py(0.92)};
    filledPolygonColor(surface, pageX, pageY, 5, ink);
    triangle(surface, q, 0.60, 0.08, 0.60, 0.28, 0.80, 0.28, cut);
    for (int line = 0; line < 4; ++line) {
        const double top = 0.40 + line * 0.12;
        // The fourth line stops at 0.55, like the end of a paragraph. Its top is 0.76 and its
        // bottom 0.81, well above the page's end at 0.92.
        box(surface, q, 0.30, top, line == 3 ? 0.55 : 0.70, top + 0.05, cut);
    }
}

void drawUpArrow(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32)
{
    const Square q = {x, y, size};
    // A height of 0.62 of the width fits a 16 x 10 image: drawn four times larger, the tip is at 0
    // and the base at 39 of 40 rows.
    triangle(surface, q, 0.0, 0.62, 0.5, 0.0, 1.0, 0.62, ink);
}

void drawDownArrow(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32)
{
    const Square q = {x, y, size};
    triangle(surface, q, 0.0, 0.0, 0.5, 0.62, 1.0, 0.0, ink);
}
