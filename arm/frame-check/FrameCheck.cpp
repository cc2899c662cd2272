// Draws one 320x240x16 frame the way the shell's screens do (alpha boxes,
// outlines, the 8x8 font, blended TrueType text, a PNG with alpha) under the
// dummy video driver, and prints "frame <hash>" of its pixel bytes.
// Usage: frame-check FONT [BMP]   (BMP: also save the frame there)
#include <cstdio>

#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_ttf.h>

namespace {

// An 8x8 RGBA gradient whose alpha rises from the top left corner.
const unsigned char gradientPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08,
    0x08, 0x06, 0x00, 0x00, 0x00, 0xc4, 0x0f, 0xbe, 0x8b, 0x00, 0x00, 0x00,
    0xb9, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x05, 0xc1, 0x01, 0x81, 0xc4,
    0x20, 0x0c, 0x04, 0xc0, 0x95, 0xf0, 0x12, 0x22, 0xa1, 0x12, 0x22, 0xa1,
    0x12, 0x56, 0x02, 0x12, 0xe2, 0x00, 0x1c, 0x10, 0x07, 0xd4, 0x01, 0x71,
    0xc0, 0x39, 0x20, 0x0e, 0x90, 0xc0, 0xcf, 0x00, 0xb8, 0x10, 0x9c, 0x3f,
    0xc5, 0x16, 0x62, 0x3d, 0x86, 0xa9, 0x8e, 0xf1, 0x06, 0x3a, 0x13, 0xb5,
    0x00, 0x72, 0xff, 0x44, 0x8e, 0xa8, 0xec, 0x87, 0xb2, 0xd4, 0x64, 0xbe,
    0x2e, 0x83, 0x21, 0xbd, 0xa4, 0x54, 0x03, 0xf4, 0x8a, 0xe8, 0x79, 0x54,
    0xb7, 0x52, 0xd7, 0x6b, 0x3a, 0xe9, 0x3a, 0x4a, 0x68, 0xb7, 0xd4, 0xda,
    0x00, 0xde, 0x47, 0x78, 0x54, 0xb9, 0x5f, 0x72, 0xd1, 0x38, 0x8b, 0x73,
    0x58, 0xb0, 0xb7, 0x64, 0x75, 0xc0, 0xae, 0x8a, 0x9d, 0x57, 0x6d, 0x93,
    0xb6, 0x8a, 0xd9, 0x34, 0xb7, 0xd1, 0xc2, 0xba, 0xa7, 0xd5, 0x0f, 0xf0,
    0xfb, 0x8a, 0x1f, 0xaa, 0xef, 0x42, 0x5f, 0x66, 0x3e, 0x9b, 0xfb, 0xf0,
    0xf0, 0xfe, 0xa5, 0xd7, 0x00, 0xe2, 0x52, 0xe2, 0x14, 0x8d, 0x6d, 0x8c,
    0xd5, 0x2c, 0xa6, 0x7b, 0x8c, 0x2f, 0xa2, 0x47, 0x46, 0xfd, 0x01, 0x79,
    0x8b, 0xe4, 0x31, 0xcd, 0xdd, 0x98, 0xcb, 0x2d, 0xe7, 0xe7, 0x39, 0x22,
    0xb2, 0xff, 0x32, 0x6b, 0xfe, 0x03, 0x29, 0xac, 0x85, 0xc1, 0xa9, 0xba,
    0x02, 0x3b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82
};

// FNV-1a over the visible bytes of each row, in memory order.
Uint32 frameHash(SDL_Surface* screen)
{
    // The arithmetic is unsigned 32-bit, so each multiplication wraps modulo 2^32 as FNV-1a
    // requires.
    Uint32 hash = 2166136261u;
    const unsigned char* row = static_cast<const unsigned char*>(screen->pixels);
    // A row may be padded up to the pitch, and padding is not part of the picture. At 320 pixels
    // of 2 bytes, 640 bytes of each row are hashed, whatever the pitch.
    int rowBytes = screen->w * screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y, row += screen->pitch) {
        for (int x = 0; x < rowBytes; ++x) {
            hash = (hash ^ row[x]) * 16777619u;
        }
    }
    return hash;
}

// Only the position of the target rectangle counts for SDL, which takes the size from the image.
// SDL also writes the clipped rectangle back, so the rectangle is a local one used for a single
// blit.
void blitAt(SDL_Surface* image, SDL_Surface* screen, int x, int y)
{
    SDL_Rect where = { static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0 };
    SDL_BlitSurface(image, 0, screen, &where);
}

// Draws one Latin-1 and one UTF-8 line, so both text entry points of SDL_ttf affect the hash.
// False when the font or either line fails, though a line that did render is still drawn.
bool drawText(SDL_Surface* screen, const char* fontPath)
{
    TTF_Font* font = TTF_OpenFont(fontPath, 12);
    if (!font) {
        return false;
    }
    SDL_Color white = { 255, 255, 255, 0 };
    SDL_Color amber = { 255, 190, 40, 0 };
    SDL_Surface* latin = TTF_RenderText_Blended(font, "Caf\xe9 \xc0 la carte 0123", white);
    SDL_Surface* utf8 = TTF_RenderUTF8_Blended(font, "Vaxil \xc3\xa9\xc3\xa8 ~!@#", amber);
    if (latin) {
        blitAt(latin, screen, 12, 40);
    }
    if (utf8) {
        // The second line's distance comes from the font, so its place changes with the font file
        // given.
        blitAt(utf8, screen, 12, 40 + TTF_FontLineSkip(font));
    }
    // SDL_FreeSurface ignores null, so a failed line needs no path of its own.
    SDL_FreeSurface(latin);
    SDL_FreeSurface(utf8);
    TTF_CloseFont(font);
    return latin && utf8;
}

bool drawImage(SDL_Surface* screen)
{
    // The final 1 hands the stream to IMG_Load_RW, which closes it on failure too. The stream
    // reads the array in place without copying it.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(gradientPng, sizeof gradientPng), 1);
    if (!loaded) {
        return false;
    }
    // The conversion follows the current video mode, so SDL_SetVideoMode must have succeeded
    // first. It gives a new surface, and both surfaces are freed here.
    SDL_Surface* converted = SDL_DisplayFormatAlpha(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) {
        return false;
    }
    // The copies land at (200,150), (210,156), (220,162) and (230,168). Being 8 pixels wide and 10
    // apart, they never overlap, so each blends with the shapes beneath only.
    for (int i = 0; i < 4; ++i) {
        blitAt(converted, screen, 200 + 10 * i, 150 + 6 * i);
    }
    SDL_FreeSurface(converted);
    return true;
}

// Colours are 0xRRGGBBAA and corners are inclusive, so 319 and 239 reach the last column and row.
// The order matters, since each translucent shape blends with what is already there.
void drawShapes(SDL_Surface* screen)
{
    // This opaque box covers the whole frame, so no earlier pixel content reaches the hash.
    boxColor(screen, 0, 0, 319, 239, 0x203040ffu);
    boxColor(screen, 10, 10, 309, 229, 0x80c0ff80u);
    rectangleColor(screen, 10, 10, 309, 229, 0xffffffffu);
    boxColor(screen, 150, 100, 300, 140, 0xff000040u);
    rectangleColor(screen, 150, 100, 300, 140, 0x00ff00c0u);
    stringColor(screen, 12, 200, "8x8 font \xe9\xfc\x7f!", 0xffff00ffu);
}

}

int main(int argc, char** argv)
{
    // The tests run left to right: argv[1] is known to exist before SDL starts, and SDL_ttf starts
    // after SDL.
    if (argc < 2 || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "usage: frame-check FONT [BMP]; needs SDL video and SDL_ttf\n");
        return 2;
    }
    // A software surface can be read through its pixels without locking, as frameHash does. SDL
    // owns it, so it is not freed here.
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
    bool drawn = screen != 0;
    if (drawn) {
        drawShapes(screen);
        drawn = drawText(screen, argv[1]) && drawImage(screen);
    }
    if (drawn) {
        SDL_Flip(screen);
        std::printf("frame %08lx\n", static_cast<unsigned long>(frameHash(screen)));
        if (argc > 2) {
            SDL_SaveBMP(screen, argv[2]);
        }
    } else {
        // SDL_ttf and SDL_image report through SDL's error text too, so this covers every drawing
        // step. It is read before SDL shuts down.
        std::fprintf(stderr, "frame-check: %s\n", SDL_GetError());
    }
    TTF_Quit();
    SDL_Quit();
    return drawn ? 0 : 1;
}
