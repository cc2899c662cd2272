// Drawing steps the scheme art is made of, on 32-bit RGBA software surfaces.
// Colours are 0xRRGGBBAA, as SDL_gfx takes them.
#ifndef VAXIL_TOOLS_ARTKIT_H
#define VAXIL_TOOLS_ARTKIT_H

#include <string>

#include <SDL/SDL.h>

// A new fully transparent RGBA surface; null (with a message) when SDL cannot make it.
SDL_Surface* newCanvas(int width, int height);

// Each row of the rectangle filled with the colour between top and bottom.
void fillVerticalGradient(SDL_Surface* surface, int x1, int y1, int x2, int y2,
                          Uint32 top, Uint32 bottom);

// Text in SDL_gfx's 8x8 font, each pixel made scale x scale, with a dark shadow.
void drawBigText(SDL_Surface* surface, const std::string& text, int x, int y, int scale,
                 Uint32 color);
int bigTextWidth(const std::string& text, int scale);

// A shape fills the square at (x, y) of the given size: ink for the body,
// cut for the details cut into it.
typedef void (*Shape)(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);

// Art is drawn this many times larger and shrunk, so its edges come out smooth.
const int supersampling = 4;
// The canvas averaged down by supersampling; frees the large one.
SDL_Surface* shrinkCanvas(SDL_Surface* large);
// The shape alone on a transparent width x height image, its square as wide as the image.
SDL_Surface* smoothShape(Shape shape, int width, int height, Uint32 ink, Uint32 cut);

// Blits the image with its alpha at (x, y) of an opaque target and frees it.
void stamp(SDL_Surface* image, SDL_Surface* target, int x, int y);

#endif
