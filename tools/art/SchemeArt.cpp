// The shipped look: a dark blue screen, a gold title, one accent colour per scheme.
#include "tools/art/SchemeArt.h"

#include <sys/stat.h>

#include <SDL/SDL_gfxPrimitives.h>

#include "tools/art/ArtKit.h"
#include "tools/art/Glyphs.h"
#include "tools/png/PngWriter.h"

namespace {

// Composes each image from gradient, glyph and text, then hands it to save, which writes the PNG
// and frees the surface. drawSchemeArt draws the shared images into "_" first and then a set for
// each row of sampleSchemes, so another sample scheme needs only another row. A failure turns the
// final result false, but the remaining images are still drawn.
const Uint32 skyTop = 0x0E1A30FF;
const Uint32 skyBottom = 0x174058FF;
// Alpha E6 is 230 of 255, so a tenth of the gradient shows through the panel.
const Uint32 panelFill = 0x0A1424E6;
const Uint32 panelEdge = 0x2C4A6EFF;
const Uint32 gold = 0xF0C850FF;
const Uint32 paper = 0xDCE6F0FF;
const Uint32 darkInk = 0x0A1424FF;

// What a sample scheme looks like; its directory holds scheme.txt in the source tree.
struct SchemeLook {
    const char* directory;
    const char* title;
    Uint32 accent;
    Shape glyph;
};

const SchemeLook sampleSchemes[] = {
    {"games", "GAMES", 0xE8643CFF, drawGamepad},
    {"videos", "VIDEOS", 0x9A6CE8FF, drawFilmFrame},
    {"music", "MUSIC", 0x3CBF7AFF, drawNotes},
};

SDL_Surface* menuBackground()
{
    SDL_Surface* s = newCanvas(320, 240);
    if (!s)
        return 0;
    fillVerticalGradient(s, 0, 0, 319, 239, skyTop, skyBottom);
    // White at alpha 0x0C, 12 of 255, lightens the sky by about 5 percent. The circle reaches past
    // the canvas (282 + 96 = 378) and is clipped there.
    filledCircleColor(s, 282, 28, 96, 0xFFFFFF0C);
    filledCircleColor(s, 24, 232, 72, 0xFFFFFF0A);
    // Five letters of 8 * 4 pixels make 160, so the title starts at x = 80. It ends at row 40 and
    // its shadow at 42, just above the caption at 44.
    drawBigText(s, "VAXIL", (320 - bigTextWidth("VAXIL", 4)) / 2, 8, 4, gold);
    const char* caption = "pick a scheme, then a file";
    stringColor(s, (320 - bigTextWidth(caption, 1)) / 2, 44, caption, 0xB4C8DCFF);
    hlineColor(s, 8, 262, 234, panelEdge);
    return s;
}

// The header names the scheme; the panel sits behind the file list (x 10-309, y 70-234).
SDL_Surface* browserBackground(const char* title, Uint32 accent, Shape glyph, Uint32 glyphCut)
{
    SDL_Surface* s = newCanvas(320, 240);
    if (!s)
        return 0;
    fillVerticalGradient(s, 0, 0, 319, 239, skyTop, skyBottom);
    // The accent's alpha is replaced by 0x38, 56 of 255, so the header is only tinted; the line
    // below it keeps the full accent.
    boxColor(s, 0, 0, 319, 57, (accent & 0xFFFFFF00) | 0x38);
    hlineColor(s, 0, 319, 58, accent);
    // The glyph (9 + 20) and the title (17 + 12) are both centred on row 29.
    stamp(smoothShape(glyph, 40, 40, accent, glyphCut), s, 12, 9);
    drawBigText(s, title, 62, 17, 3, 0xF4F6FAFF);
    roundedBoxColor(s, 5, 64, 314, 237, 8, panelFill);
    roundedRectangleColor(s, 5, 64, 314, 237, 8, panelEdge);
    return s;
}

Uint32 lighter(Uint32 color)
{
    // Alpha is copied as it is; the loop then handles blue, green and red.
    Uint32 result = color & 0xFF;
    for (int shift = 8; shift < 32; shift += 8) {
        const Uint32 channel = ((color >> shift) & 0xFF) + 0x28;
        // Without the cap a bright channel would carry into the next one: 0xE8 + 0x28 is 0x110 and
        // becomes 0xFF.
        result |= (channel > 0xFF ? 0xFF : channel) << shift;
    }
    return result;
}

SDL_Surface* menuIcon(const SchemeLook& look)
{
    const int size = 64 * supersampling;
    SDL_Surface* large = newCanvas(size, size);
    if (!large)
        return 0;
    // These numbers are pixels of the large canvas: the margin of 12 is 3 pixels of the finished
    // 64-pixel icon, and the glyph's 168 are 42.
    roundedBoxColor(large, 12, 12, size - 13, size - 13, 44, look.accent);
    roundedBoxColor(large, 24, 22, size - 25, 72, 24, lighter(look.accent));
    // With the accent as cut, the details look like holes through to the tile.
    look.glyph(large, 44, 44, size - 88, 0xF4F6FAFF, look.accent);
    return shrinkCanvas(large);
}

bool save(SDL_Surface* image, const std::string& directory, const char* file, PngChannels channels)
{
    if (!image)
        return false;
    // The result is ignored because the directory may well exist already; writePng's result
    // decides. Only the last part of the path is made, so its parent must exist.
    mkdir(directory.c_str(), 0755);
    const bool written = writePng(image, directory + "/" + file, channels);
    // The image is freed whether or not it was written, so callers must not use it again.
    SDL_FreeSurface(image);
    return written;
}

bool drawSharedArt(const std::string& shared)
{
    bool ok = save(menuBackground(), shared, "background.png", PngChannels::Rgb);
    // save stands left of the && so that it runs even after an earlier image failed; the other way
    // round, the first failure would skip the rest.
    ok = save(browserBackground("FILES", gold, drawDocument, gold), shared,
              "defaultbackground.png", PngChannels::Rgb) && ok;
    ok = save(smoothShape(drawDocument, 32, 32, paper, 0x6F8AA8FF), shared,
              "defaultfileicon.png", PngChannels::Rgba) && ok;
    // The cut is 0 because the arrows never use it.
    ok = save(smoothShape(drawUpArrow, 16, 10, gold, 0), shared, "defaultuparrow.png",
              PngChannels::Rgba) && ok;
    ok = save(smoothShape(drawDownArrow, 16, 10, gold, 0), shared, "defaultdownarrow.png",
              PngChannels::Rgba) && ok;
    return ok;
}

bool drawSampleArt(const std::string& directory, const SchemeLook& look)
{
    bool ok = save(menuIcon(look), directory, "menuicon.png", PngChannels::Rgba);
    ok = save(smoothShape(look.glyph, 32, 32, look.accent, darkInk), directory, "fileicon.png",
              PngChannels::Rgba) && ok;
    ok = save(browserBackground(look.title, look.accent, look.glyph, darkInk), directory,
              "background.png", PngChannels::Rgb) && ok;
    return ok;
}

}

bool drawSchemeArt(const std::string& schemesTree)
{
    // The tree has to be made before save makes the directories inside it.
    mkdir(schemesTree.c_str(), 0755);
    bool ok = drawSharedArt(schemesTree + "/_");
    for (const SchemeLook& look : sampleSchemes)
        ok = drawSampleArt(schemesTree + "/" + look.directory, look) && ok;
    return ok;
}
