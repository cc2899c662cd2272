// PNG files written with libpng at its strongest compression, rows unfiltered.
#ifndef VAXIL_TOOLS_PNGWRITER_H
#define VAXIL_TOOLS_PNGWRITER_H

#include <string>

#include <SDL/SDL.h>

enum class PngChannels { Rgb, Rgba };

// Writes the surface's pixels (any SDL pixel format) to path as an 8-bit
// truecolour PNG. Rgb drops alpha: the image then blits as an opaque copy.
// False, with a message on stderr, when the file cannot be written.
bool writePng(SDL_Surface* surface, const std::string& path, PngChannels channels);

#endif
