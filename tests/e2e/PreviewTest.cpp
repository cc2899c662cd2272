// `make preview` as a scheme author meets it, headless: scheme-check's findings on the
// author's folder and card, then screenshots of the author's scheme in the shell.
#include <string>

#include <SDL/SDL_gfxPrimitives_font.h>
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

// Pixels the built-in 8x8 font sets for the lines.
int glyphInk(const std::vector<std::string>& lines)
{
    int ink = 0;
    for (const std::string& line : lines)
        for (unsigned char c : line)
            for (int row = 0; row < 8; ++row)
                ink += __builtin_popcount(gfxPrimitivesFontdata[c * 8 + row]);
    return ink;
}

// The schemes directory the shell read, as its progress line for the scheme's scheme.txt names it.
std::string schemesDirectoryIn(const std::string& stdoutText, const std::string& scheme)
{
    const std::string before = "Reading dictionary ";
    const std::string::size_type end = stdoutText.find("/" + scheme + "/scheme.txt... ");
    const std::string::size_type line = end == std::string::npos ? end : stdoutText.rfind(before, end);
    if (line == std::string::npos)
        return "";
    return stdoutText.substr(line + before.size(), end - line - before.size());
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
}

// The author's only scheme names an application the card does not hold: the shell shows its
// notice instead of the main menu, the tour takes it, and the preview says why. scheme-check
// reads the folder, which has no "_", with the shipped one, as the preview runs it: one problem.
TEST(Preview, ATreeWhoseOnlySchemeIsLeftOutShowsTheNoticeAndWhy)
{
    REQUIRE_CONSOLE_STAND_IN();
    SchemeTree tree;
    tree.writeFile("author/gba/scheme.txt", "name GBA\napplication gpsp2x.gpe\nextension .gba\n");
    tree.writeFile("card/emus/gpsp.gpe", "");
    tree.writeFile("card/roms/game.gba", "");
    const std::string author = tree.root + "/author";
    const std::string out = tree.root + "/preview";

    const CommandRun run = runCommand("env -u DISPLAY " + shellQuoted(VAXIL_SOURCE_DIR "/console/demo") +
                                      " --headless --schemes " + shellQuoted(author) + " --card " +
                                      shellQuoted(tree.card) + " --out " + shellQuoted(out) + " " +
                                      shellQuoted(VAXIL_BINARY_DIR) + " 2>&1");

    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos,
              run.output.find("The shell shows none of the schemes of " + author + " on the card " + tree.card +
                              ": instead of the main menu it shows\nthe notice in no-schemes.png. Why, as "
                              "scheme-check found:\n  Scheme \"GBA\" (directory gba): not shown\n    problem: "
                              "application \"gpsp2x.gpe\" is not on the card: no path under /mnt/sd ends with it, "
                              "so the shell leaves the scheme out\n"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("/vaxilschemes/_, as make preview runs it\n")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("\n1 problem found.\n")) << run.output;
    for (const char* screen : {"no-schemes", "failure-notice", "text-view"})
        EXPECT_NE(std::string::npos, run.output.find("  " + out + "/screenshots/" + screen + ".png\n"))
            << screen << "\n" << run.output;
    const std::string schemes = schemesDirectoryIn(readFile(out + "/console/stdout"), "gba");
    ASSERT_NE("", schemes) << readFile(out + "/console/stdout");
    EXPECT_EQ(glyphInk({"No scheme can be shown.", "Vaxil found schemes in:", schemes,
                        "but the program each one starts is", "not on the card:", "  GBA: gpsp2x.gpe",
                        "Press any button to leave."}),
              pixelsOfColor(out + "/screenshots/no-schemes.png", 0xFFFFFF00));
}
