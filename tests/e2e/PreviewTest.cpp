// `make preview` as a scheme author meets it, headless: scheme-check's findings on the
// author's folder and card, then screenshots of the author's scheme in the shell.
#include <string>

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "support/CommandRun.h"
#include "support/SchemeTree.h"
#include "tests/e2e/Scenario.h"

namespace {

// The pixels of the PNG close to the colour 0xRRGGBB00 (the screen has 16 bits a pixel).
int pixelsOfColor(const std::string& png, Uint32 color)
{
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded)
        return -1;
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_BlitSurface(loaded, nullptr, image, nullptr);
    SDL_FreeSurface(loaded);
    auto near = [](Uint32 a, Uint32 b) { return (a > b ? a - b : b - a) < 12; };
    int count = 0;
    for (int y = 0; y < image->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x)
            count += near(row[x] >> 16 & 0xFF, color >> 24) && near(row[x] >> 8 & 0xFF, color >> 16 & 0xFF) &&
                     near(row[x] & 0xFF, color >> 8 & 0xFF);
    }
    SDL_FreeSurface(image);
    return count;
}

}  // namespace

// The author's folder holds one scheme and no "_": the preview adds the shipped one. The
// scheme's magenta icon fills its main-menu cell; its green file icon stands before each of
// the card's two files in its browser.
TEST(Preview, HeadlessTourShowsTheAuthorsSchemeOnTheAuthorsCard)
{
    REQUIRE_CONSOLE_STAND_IN();
    SchemeTree tree;
    tree.writeFile("author/retro/scheme.txt", "name Retro\napplication *\nextension .rom\n");
    tree.writeImage("author/retro/menuicon.png", 64, 64, 0xFF00FF00);
    tree.writeImage("author/retro/fileicon.png", 32, 32, 0x00FF0000);
    tree.writeFile("card/roms/Moon Base.rom", "moon\n");
    tree.writeFile("card/roms/Sea Fort.rom", "sea\n");
    tree.writeFile("card/notes.txt", "not listed\n");
    // A recent list as the console shows it: its one entry with the icon of its own scheme.
    tree.writeFile("author/recent/scheme.txt", "name Recent\nlist recent\n");
    tree.writeFile("author/recent/entries.txt", "retro\t/mnt/sd/roms/Sea Fort.rom\nend\n");
    const std::string out = std::string(VAXIL_BINARY_DIR) + "/preview";

    const CommandRun run = runCommand("cd " + shellQuoted(VAXIL_SOURCE_DIR) +
                                      " && env -u DISPLAY -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory"
                                      " preview JOBS=2 BUILD_DIR=" + shellQuoted(VAXIL_BINARY_DIR) +
                                      " SCHEMES=" + shellQuoted(tree.root + "/author") + " CARD=" + shellQuoted(tree.card) +
                                      " 2>&1");

    ASSERT_EQ(0, run.status) << run.output;
    const std::string::size_type finding = run.output.find("Scheme \"Retro\" (directory retro): shown\n");
    const std::string::size_type shots = run.output.find("Screenshots of every screen (PNG):\n");
    EXPECT_NE(std::string::npos, finding) << run.output;
    EXPECT_LT(finding, shots) << "scheme-check's findings come after the tour\n" << run.output;
    for (const char* screen : {"main-menu", "system-menu", "file-browser-retro", "browser-menu-retro",
                               "failure-notice", "text-view"})
        EXPECT_NE(std::string::npos, run.output.find("  " + out + "/screenshots/" + screen + ".png\n"))
            << screen << "\n" << run.output;
    EXPECT_GE(pixelsOfColor(out + "/screenshots/main-menu.png", 0xFF00FF00), 64 * 64);
    EXPECT_GE(pixelsOfColor(out + "/screenshots/file-browser-retro.png", 0x00FF0000), 2 * 32 * 32);
    EXPECT_LT(pixelsOfColor(out + "/screenshots/file-browser-retro.png", 0x00FF0000), 3 * 32 * 32)
        << "a file that the extension leaves out is listed";
    EXPECT_GE(pixelsOfColor(out + "/screenshots/file-browser-recent.png", 0x00FF0000), 32 * 32);
    EXPECT_LT(pixelsOfColor(out + "/screenshots/file-browser-recent.png", 0x00FF0000), 2 * 32 * 32);
}
