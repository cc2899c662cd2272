// The pictures that stand for the shipped schemes, as Shapes (see ArtKit.h).
#ifndef VAXIL_TOOLS_GLYPHS_H
#define VAXIL_TOOLS_GLYPHS_H

#include "tools/art/ArtKit.h"

// Declares the glyph functions, which share the signature of Shape so that they can be kept in a
// table or passed to smoothShape. They draw straight onto the given surface, with cut laid over
// ink; the notes and the arrows ignore cut.
void drawGamepad(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawFilmFrame(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawNotes(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawClock(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawStar(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawDocument(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawUpArrow(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);
void drawDownArrow(SDL_Surface* surface, int x, int y, int size, Uint32 ink, Uint32 cut);

#endif
