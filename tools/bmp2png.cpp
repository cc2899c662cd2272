// bmp2png IN.bmp OUT.png: turns a screenshot saved by SDL_SaveBMP into a PNG.
#include <cstdio>

#include <SDL/SDL.h>

#include "tools/png/PngWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s IN.bmp OUT.png\n", argv[0]);
        return 2;
    }
    SDL_Surface* image = SDL_LoadBMP(argv[1]);
    if (!image) {
        std::fprintf(stderr, "Cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const bool written = writePng(image, argv[2], PngChannels::Rgb);
    SDL_FreeSurface(image);
    return written ? 0 : 1;
}
