// Canvas, gradient, big text and smoothed shapes for the scheme art.
#include "tools/art/ArtKit.h"

#include <cstdio>

#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_rotozoom.h>

namespace {

// Builds images on 32-bit surfaces: colours are blended channel by channel for gradients, while
// text and shapes get a canvas of their own and are then blended onto the target. scaledText and
// smoothShape return a surface the caller owns, and stamp takes that ownership over, so the calls
// can be nested. A null from a failed canvas passes through shrinkCanvas and stamp, so a failure
// there leaves out one piece of the picture and not the rest.
Uint32 mixChannel(Uint32 from, Uint32 to, int shift, int step, int steps)
{
    const int a = (from >> shift) & 0xFF;
    const int b = (to >> shift) & 0xFF;
    // The difference can be negative, hence the int channels: from 0x17 to 0x0E is -9, and step 1
    // of 3 takes off 3. The cast comes before the shift, because 0xFF shifted by 24 does not fit
    // an int.
    return static_cast<Uint32>(a + (b - a) * step / steps) << shift;
}

Uint32 mixColor(Uint32 from, Uint32 to, int step, int steps)
{
    // A gradient one row high has no steps; the division in mixChannel would fail, so the row
    // takes the top colour.
    if (steps == 0)
        return from;
    return mixChannel(from, to, 24, step, steps) | mixChannel(from, to, 16, step, steps)
           | mixChannel(from, to, 8, step, steps) | mixChannel(from, to, 0, step, steps);
}

// SDL_gfx draws its font by blitting, which keeps a transparent target transparent:
// the text is drawn white on black and the brightness then becomes the alpha.
SDL_Surface* scaledText(const std::string& text, int scale, Uint32 color)
{
    SDL_Surface* small = newCanvas(bigTextWidth(text, 1), 8);
    if (!small)
        return 0;
    SDL_FillRect(small, 0, SDL_MapRGBA(small->format, 0, 0, 0, 255));
    stringColor(small, 0, 0, text.c_str(), 0xFFFFFFFF);
    SDL_LockSurface(small);
    for (int y = 0; y < small->h; ++y) {
        // pitch counts bytes and may be more than width * 4, so the row's start is found on a byte
        // pointer first.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(small->pixels) + y * small->pitch);
        for (int x = 0; x < small->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], small->format, &r, &g, &b);
            // Red alone tells how bright the pixel is, as white on black has equal channels. A
            // white pixel gets the colour's own alpha (255 * 0x90 / 255 = 0x90), a black one gets
            // 0.
            row[x] = SDL_MapRGBA(small->format, color >> 24, (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                                 r * (color & 0xFF) / 255);
        }
    }
    SDL_UnlockSurface(small);
    SDL_Surface* large = zoomSurface(small, scale, scale, SMOOTHING_OFF);
    SDL_FreeSurface(small);
    return large;
}
}

SDL_Surface* newCanvas(int width, int height)
{
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    // Either set of masks puts the bytes in memory in the order red, green, blue, alpha.
    const Uint32 r = 0xFF000000, g = 0x00FF0000, b = 0x0000FF00, a = 0x000000FF;
#else
    const Uint32 r = 0x000000FF, g = 0x0000FF00, b = 0x00FF0000, a = 0xFF000000;
#endif
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, r, g, b, a);
    if (!surface) {
        std::fprintf(stderr, "Cannot create a %dx%d surface: %s\n", width, height, SDL_GetError());
        return 0;
    }
    SDL_FillRect(surface, 0, 0);
    return surface;
}

void fillVerticalGradient(SDL_Surface* surface, int x1, int y1, int x2, int y2,
                          Uint32 top, Uint32 bottom)
{
    for (int y = y1; y <= y2; ++y)
        hlineColor(surface, x1, x2, y, mixColor(top, bottom, y - y1, y2 - y1));
}

int bigTextWidth(const std::string& text, int scale)
{
    return static_cast<int>(text.size()) * 8 * scale;
}

void drawBigText(SDL_Surface* surface, const std::string& text, int x, int y, int scale,
                 Uint32 color)
{
    // The shadow moves by half a font pixel: 2 at scale 4, 1 at scale 3. Scale 1 would give 0 and
    // hide it under the text, which is stamped second.
    const int offset = scale > 1 ? scale / 2 : 1;
    stamp(scaledText(text, scale, 0x00000090), surface, x + offset, y + offset);
    stamp(scaledText(text, scale, color), surface, x, y);
}

SDL_Surface* shrinkCanvas(SDL_Surface* large)
{
    if (!large)
        return 0;
    SDL_Surface* small = shrinkSurface(large, supersampling, supersampling);
    SDL_FreeSurface(large);
    return small;
}

SDL_Surface* smoothShape(Shape shape, int width, int height, Uint32 ink, Uint32 cut)
{
    SDL_Surface* large = newCanvas(width * supersampling, height * supersampling);
    // Only the width sets the square's size; what a shape draws below the image's height is
    // clipped.
    if (large)
        shape(large, 0, 0, width * supersampling, ink, cut);
    return shrinkCanvas(large);
}

void stamp(SDL_Surface* image, SDL_Surface* target, int x, int y)
{
    if (!image)
        return;
    // With SDL_SRCALPHA the blit blends by the image's alpha but leaves the target's alpha as it
    // was, which is why the target has to be opaque already.
    SDL_SetAlpha(image, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, 0, target, &place);
    SDL_FreeSurface(image);
}
