// Drawing steps every screen shares.
#ifndef VAXIL_UI_DRAWING_H
#define VAXIL_UI_DRAWING_H

#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

// Blended TrueType text in the colour's red, green and blue; null when nothing renders.
SDL_Surface* renderText(TTF_Font* font, const std::string& text, Uint32 color);
// The whole image with its top left corner at (x, y); nothing for a null image.
void blitAt(SDL_Surface* image, SDL_Surface* screen, int x, int y);
// boxColor then rectangleColor over the same inclusive corners.
void drawFramedBox(SDL_Surface* screen, int x1, int y1, int x2, int y2, Uint32 fill, Uint32 border);

#endif
