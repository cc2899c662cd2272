// The PNG writer: what it writes loads back through SDL_image pixel for pixel, compressed.
#include "tools/png/PngWriter.h"

#include <cstdio>
#include <string>

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "support/PngChunks.h"
#include "support/SchemeTree.h"

namespace {

// One surface layout to write and read back. The masks tell SDL where each channel sits in a
// pixel; an amask of 0 makes a surface without alpha, which the cases pair with PngChannels::Rgb.
struct RoundTrip {
    const char* what;
    int width, height, depth;
    Uint32 rmask, gmask, bmask, amask;
    PngChannels channels;
};

// Every pixel different, alpha included, so a shifted row or channel shows.
void paintPattern(SDL_Surface* surface)
{
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            // Pixel (1, 2), for example, gets red 9, green 26 ^ 1 = 27, blue 2 and alpha 11. The
            // 16-bit surface keeps only the top 5, 6 and 5 bits of the colours, so the test
            // compares with the painted surface, not with these formulas.
            const Uint32 pixel = SDL_MapRGBA(surface->format, (x * 7 + y) & 0xFF, (y * 13 ^ x) & 0xFF,
                                             (x * y) & 0xFF, (x + y * 5) & 0xFF);
            Uint8* at = static_cast<Uint8*>(surface->pixels) + y * surface->pitch
                        + x * surface->format->BytesPerPixel;
            // A 3-byte pixel takes the 4-byte store too. That fits the one-pixel 24-bit case, as
            // SDL pads its row to 4 bytes.
            if (surface->format->BytesPerPixel == 2)
                *reinterpret_cast<Uint16*>(at) = static_cast<Uint16>(pixel);
            else
                *reinterpret_cast<Uint32*>(at) = pixel;
        }
    SDL_UnlockSurface(surface);
}

// Turns a pixel of either surface into 0xRRGGBBAA, so that the original and the loaded image
// compare as plain numbers even when SDL_image picks another layout. SDL gives alpha FF for a
// format without an alpha mask.
Uint32 rgbaAt(SDL_Surface* surface, int x, int y)
{
    Uint8* at = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    Uint32 pixel = 0;
    switch (surface->format->BytesPerPixel) {
    case 2: pixel = *reinterpret_cast<Uint16*>(at); break;
    case 3: pixel = at[0] | at[1] << 8 | at[2] << 16; break;
    default: pixel = *reinterpret_cast<Uint32*>(at); break;
    }
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return static_cast<Uint32>(r) << 24 | g << 16 | b << 8 | a;
}

}

TEST(PngWriter, WrittenImagesLoadBackPixelForPixel)
{
    const RoundTrip cases[] = {
        {"RGBA with an odd width", 37, 23, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, PngChannels::Rgba},
        {"16-bit screen as RGB", 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0, PngChannels::Rgb},
        {"RGBA in the other byte order", 160, 103, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, PngChannels::Rgba},
        {"24-bit, one pixel", 1, 1, 24, 0xFF0000, 0xFF00, 0xFF, 0, PngChannels::Rgb},
    };
    SchemeTree tree;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* original = SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, c.depth,
                                                     c.rmask, c.gmask, c.bmask, c.amask);
        ASSERT_NE(nullptr, original);
        paintPattern(original);
        const std::string path = tree.root + "/image.png";
        ASSERT_TRUE(writePng(original, path, c.channels));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(nullptr, loaded) << IMG_GetError();
        ASSERT_EQ(c.width, loaded->w);
        ASSERT_EQ(c.height, loaded->h);
        // An RGB file holds no alpha, so its pixels must load as opaque; for RGBA the 0 leaves the
        // painted alpha to be matched exactly.
        const Uint32 opaque = c.channels == PngChannels::Rgb ? 0xFF : 0;
        // Counts up only on a differing pixel, so a broken image reports its first three pixels
        // rather than thousands.
        int mismatches = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (rgbaAt(loaded, x, y) != (rgbaAt(original, x, y) | opaque) && mismatches++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << rgbaAt(loaded, x, y)
                                  << " instead of " << (rgbaAt(original, x, y) | opaque);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(original);
    }
}

// A screen of the kind the schemes ship: a gradient, flat panels and a few shapes.
TEST(PngWriter, CompressesAtTheStrongestLevelWithUnfilteredRows)
{
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(nullptr, screen);
    // Integer division makes bands of six equal rows, the last one 23, 65, 87: repetition that the
    // size limit below relies on.
    for (int y = 0; y < 240; ++y) {
        SDL_Rect row = {0, static_cast<Sint16>(y), 320, 1};
        SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, 14 + y / 24, 26 + y / 6, 48 + y / 6));
    }
    SDL_Rect panel = {5, 64, 310, 174};
    SDL_FillRect(screen, &panel, SDL_MapRGB(screen->format, 10, 20, 36));
    SchemeTree tree;
    const std::string path = tree.root + "/screen.png";
    ASSERT_TRUE(writePng(screen, path, PngChannels::Rgb));
    SDL_FreeSurface(screen);

    const PngStorage storage = readPngStorage(path);
    ASSERT_TRUE(storage.readable);
    EXPECT_EQ(3, storage.zlibLevel);
    EXPECT_FALSE(storage.firstBlockStored);
    // Each row is one filter byte and 320 RGB pixels, 961 bytes, which makes 230640 for the 240
    // rows.
    EXPECT_EQ(240u * (1 + 320 * 3), storage.rawBytes);
    EXPECT_EQ(0, storage.filteredRows);
    // Compression has to reach more than 50 to 1: at most 4612 bytes of image data.
    EXPECT_LT(storage.idatBytes * 50, storage.rawBytes) << storage.idatBytes << " bytes of image data";
}

// A directory that is not there fails at the start, a full device only on writing.
TEST(PngWriter, ReportsAFileThatCannotBeWritten)
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    ASSERT_NE(nullptr, image);
    paintPattern(image);
    // /dev/full opens normally and refuses the data with "no space left", which buffered output
    // may reveal only at the flush or close.
    for (const char* path : {"/nonexistent-directory/image.png", "/dev/full"})
        EXPECT_FALSE(writePng(image, path, PngChannels::Rgba)) << path;
    SDL_FreeSurface(image);
}
