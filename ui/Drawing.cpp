// Drawing steps every screen shares.
#include "ui/Drawing.h"

#include <SDL/SDL_gfxPrimitives.h>

#include "config/ColorMap.h"

// Text is rendered to a new surface that the caller must free, while images and framed boxes go
// straight onto the given screen, their coordinates narrowed to SDL's 16 bits.
SDL_Surface* renderText(TTF_Font* font, const std::string& text, Uint32 color)
{
    return TTF_RenderText_Blended(font, text.c_str(), textColor(color));
}

void blitAt(SDL_Surface* image, SDL_Surface* screen, int x, int y)
{
    if (!image)
        return;
    SDL_Rect target;
    target.x = static_cast<Sint16>(x);
    target.y = static_cast<Sint16>(y);
    // A blit ignores the target's width and height; the image's own size decides how much is
    // copied.
    target.w = 0;
    target.h = 0;
    SDL_BlitSurface(image, 0, screen, &target);
}

void drawFramedBox(SDL_Surface* screen, int x1, int y1, int x2, int y2, Uint32 fill, Uint32 border)
{
    Sint16 left = static_cast<Sint16>(x1), top = static_cast<Sint16>(y1);
    Sint16 right = static_cast<Sint16>(x2), bottom = static_cast<Sint16>(y2);
    boxColor(screen, left, top, right, bottom, fill);
    rectangleColor(screen, left, top, right, bottom, border);
}
