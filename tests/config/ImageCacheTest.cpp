// Image and font loading, the caches that remember failures, and offscreen surfaces.
#include <cstdlib>
#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include "BlockingGuard.h"
#include "config/ImageCache.h"
#include "config/ResourcePath.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// A 3x2 RGBA PNG, every pixel 0x123456FF.
const char pngBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
    "\x00\x00\x00\x03\x00\x00\x00\x02\x08\x06\x00\x00\x00\x9d\x74\x66"
    "\x1a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x10\x32\x09\xfb"
    "\x0f\xc3\x0c\xc8\x1c\x00\x74\x99\x09\xa3\xaf\xfd\x51\x5b\x00\x00"
    "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// The explicit length is needed because the bytes contain zeros; subtracting 1 leaves out the
// terminator of the literal.
const std::string png(pngBytes, sizeof pngBytes - 1);

const char dejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string loadingLine(const char* what, const std::string& path, const char* outcome)
{
    return std::string("Loading ") + what + " " + path + "... " + outcome + "\n";
}

// The fatal error arrives as a pointer to a heap string, so the catcher owns it: the text is
// copied out before the delete. Any other exception type passes through.
std::string fatalErrorOf(void (*action)())
{
    try {
        action();
    } catch (std::string* message) {
        const std::string text = *message;
        delete message;
        return text;
    }
    return "(no fatal error)";
}

// Wider than any surface SDL 1.2 can describe.
void createHugeSurface()
{
    // At four bytes a pixel one row would take 160000 bytes, more than the 16-bit pitch of an SDL
    // 1.2 surface can hold.
    SDL_FreeSurface(createSurface(40000, 1));
}

// Gives each test a video mode, SDL_ttf, an empty cache and a private schemes directory. SetUp
// brings SDL up first and TearDown goes the other way: cached surfaces are released while SDL is
// still running, then SDL_ttf is closed, then SDL.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must precede SDL_Init, which picks the driver. The final 0 keeps a driver already chosen
        // in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The screen has 16 bits a pixel, so the 32-bit surfaces expected below cannot simply be
        // copies of its format.
        ASSERT_TRUE(SDL_SetVideoMode(320, 240, 16, 0)) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        schemesDirectory = directory.path;
        directory.makeDirectory("_");
    }
    void TearDown() override
    {
        releaseImageCache(cache);
        schemesDirectory.clear();
        TTF_Quit();
        SDL_Quit();
    }

    TempDirectory directory;
    ImageCache cache;
    CaptureStdout capture;
};

}

TEST_F(ImageCacheTest, LoadImageKeepsTheFileFormat)
{
    const std::string path = directory.write("_/icon.png", png);
    capture.start();
    SDL_Surface* image = loadImage(path);
    EXPECT_EQ(capture.stop(), loadingLine("image", path, "ok."));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 3);
    EXPECT_EQ(image->h, 2);
    EXPECT_EQ(image->format->BitsPerPixel, 32);
    EXPECT_NE(image->format->Amask, 0u);
    SDL_FreeSurface(image);
}

TEST_F(ImageCacheTest, UnusableImagesCountAsMissing)
{
    // The PNG has an 8-byte signature and a 25-byte header chunk, so cutting at 40 ends inside the
    // type field of the data chunk. The damaged file keeps its length and chunk layout: only the
    // 17 data bytes from 41 to 57 are replaced, so the failure shows up during decoding.
    const std::string paths[] = {
        directory.file("_/absent.png"),
        directory.write("_/truncated.png", png.substr(0, 40)),
        directory.write("_/damaged.png", png.substr(0, 41) + std::string(17, 'x') + png.substr(58)),
        directory.write("_/empty.png", ""),
        directory.makeFifo("_/fifo.png"),
        directory.makeDirectory("_/directory.png"),
        "/dev/zero",
    };
    for (const std::string& path : paths) {
        capture.start();
        SDL_Surface* image;
        {
            BlockingGuard guard(10);
            image = loadImage(path);
        }
        EXPECT_EQ(capture.stop(), loadingLine("image", path, "not found.")) << path;
        EXPECT_FALSE(image) << path;
        // SDL_FreeSurface accepts null, so this needs no check and frees an image that was loaded
        // unexpectedly.
        SDL_FreeSurface(image);
    }
}

TEST_F(ImageCacheTest, EachNameIsTriedOnceAndRemembered)
{
    const std::string present = directory.write("_/background.png", png);
    const std::string missing = directory.file("_/fileicon.png");
    capture.start();
    SDL_Surface* first = cachedImage(cache, "_", "background.png");
    SDL_Surface* again = cachedImage(cache, "_", "background.png");
    SDL_Surface* absent = cachedImage(cache, "_", "fileicon.png");
    // The file appears after the first failed try. The next lookup still gives null, because the
    // cache keeps the failure as an entry and does not go back to the disk.
    directory.write("_/fileicon.png", png);
    SDL_Surface* absentAgain = cachedImage(cache, "_", "fileicon.png");
    // Four lookups print two lines, one for each name, which shows that repeats do not load again.
    EXPECT_EQ(capture.stop(),
              loadingLine("image", present, "ok.") + loadingLine("image", missing, "not found."));
    EXPECT_TRUE(first);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(absent);
    EXPECT_FALSE(absentAgain);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(ImageCacheTest, CachesOfDifferentDirectoriesAreSeparate)
{
    directory.makeDirectory("scheme");
    directory.write("_/background.png", png);
    // cachedImage looks in the given directory alone: the scheme has no background.png and gets
    // null although "_" has one. Falling back to the shared image is left to the caller.
    ImageCache schemeCache;
    capture.start();
    SDL_Surface* shared = cachedImage(cache, "_", "background.png");
    SDL_Surface* own = cachedImage(schemeCache, "scheme", "background.png");
    const std::string output = capture.stop();
    EXPECT_TRUE(shared);
    EXPECT_FALSE(own);
    EXPECT_EQ(output, loadingLine("image", directory.file("_/background.png"), "ok.") +
                          loadingLine("image", directory.file("scheme/background.png"), "not found."));
    // TearDown releases the fixture's cache and not this local one, so it has to be released here,
    // before SDL shuts down.
    releaseImageCache(schemeCache);
}

TEST_F(ImageCacheTest, LoadFontOpensOnlyUsableFonts)
{
    capture.start();
    TTF_Font* font = loadFont(dejaVuSans, 12);
    EXPECT_EQ(capture.stop(), loadingLine("font", dejaVuSans, "ok."));
    ASSERT_TRUE(font);
    TTF_CloseFont(font);

    // The second file holds the first 100 bytes of a real font, so it starts correctly but lacks
    // the glyph data.
    const std::string paths[] = {
        directory.file("_/menu.ttf"),
        directory.write("_/files.ttf", readFile(dejaVuSans).substr(0, 100)),
        directory.makeFifo("_/popup.ttf"),
        directory.makeDirectory("_/dir.ttf"),
    };
    for (const std::string& path : paths) {
        capture.start();
        TTF_Font* unusable;
        {
            BlockingGuard guard(10);
            unusable = loadFont(path, 12);
        }
        EXPECT_EQ(capture.stop(), loadingLine("font", path, "not found.")) << path;
        EXPECT_FALSE(unusable) << path;
        if (unusable)
            TTF_CloseFont(unusable);
    }
}

TEST_F(ImageCacheTest, CreateSurfaceHasDisplayFormatWithAlpha)
{
    SDL_Surface* surface = createSurface(320, 240);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->w, 320);
    EXPECT_EQ(surface->h, 240);
    EXPECT_EQ(surface->format->BitsPerPixel, 32);
    EXPECT_NE(surface->format->Amask, 0u);
    SDL_FreeSurface(surface);
}

TEST_F(ImageCacheTest, CreateSurfaceRaisesTheFatalErrorWhenSDLRefuses)
{
    // The expected text is SDL's own error message, so createSurface has to pass it on unchanged.
    EXPECT_EQ(fatalErrorOf(createHugeSurface), "Width or height is too large");
}
