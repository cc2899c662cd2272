// The schemes tree the card gets: every colour set, every image there at its size,
// and every sample scheme shown once its application is on the card.
#include <filesystem>
#include <string>

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "support/PngChunks.h"
#include "support/SchemeTree.h"
#include "tools/check/SchemeCheck.h"

namespace {

const std::string shippedTree = std::string(VAXIL_BINARY_DIR) + "/vaxilschemes";

}

TEST(ShippedSchemes, SharedColorsSetEveryKey)
{
    ColorMap shared;
    // Reads the file in the source tree, not the built copy that the other tests here look at.
    shared.read(std::string(VAXIL_SOURCE_DIR) + "/vaxilschemes/_/colors.txt");
    // The fallback passed to get is 0, so a missing key comes back as 0 and fails. A key set to
    // 00000000 would fail in the same way.
    for (unsigned int i = 0; i < colorKeyCount; ++i)
        EXPECT_NE(0u, shared.get(colorKeys[i].key, 0)) << colorKeys[i].key;
}

TEST(ShippedSchemes, ImagesHaveTheirScreenSizes)
{
    const struct { const char* image; int width, height; } images[] = {
        {"_/background.png", 320, 240},
        {"_/defaultbackground.png", 320, 240},
        {"_/defaultfileicon.png", 32, 32},
        {"_/defaultuparrow.png", 16, 10},
        {"_/defaultdownarrow.png", 16, 10},
        {"games/menuicon.png", 64, 64},
        {"videos/menuicon.png", 64, 64},
        {"music/menuicon.png", 64, 64},
    };
    for (const auto& expected : images) {
        // Loads from the built tree, so an image that the build did not put there fails by name at
        // the ASSERT before its size is read.
        SDL_Surface* image = IMG_Load((shippedTree + "/" + expected.image).c_str());
        ASSERT_NE(nullptr, image) << expected.image << ": " << IMG_GetError();
        EXPECT_EQ(expected.width, image->w) << expected.image;
        EXPECT_EQ(expected.height, image->h) << expected.image;
        SDL_FreeSurface(image);
    }
}

// The shell reads and decodes these from the storage card on every start: compressed, and
// with no row filter to undo.
TEST(ShippedSchemes, EveryImageIsCompressedWithUnfilteredRows)
{
    // Counts the images so that a walk that finds few or none cannot pass; the minimum is checked
    // after the loop.
    int images = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(shippedTree)) {
        if (file.path().extension() != ".png")
            continue;
        ++images;
        const PngStorage storage = readPngStorage(file.path());
        // Stops at a file that cannot be parsed, before its other storage fields are judged.
        ASSERT_TRUE(storage.readable) << file.path();
        EXPECT_EQ(3, storage.zlibLevel) << file.path();
        // The level in a zlib header is just a declaration, and stored blocks can follow it, so
        // the first block's kind is checked separately.
        EXPECT_FALSE(storage.firstBlockStored) << file.path();
        EXPECT_EQ(0, storage.filteredRows) << file.path();
        // The image data must take less than half of the raw size: for 1000 raw bytes, 499 pass
        // and 500 fail.
        EXPECT_LT(storage.idatBytes * 2, storage.rawBytes)
            << file.path() << ": " << storage.idatBytes << " bytes of image data for "
            << storage.rawBytes << " raw";
    }
    EXPECT_GE(images, 14);
}

TEST(ShippedSchemes, EverySchemeShowsWithNoFallbackToAPlainColor)
{
    // A temporary card with both player applications and one media file for each. The schemes
    // under test still come from the built tree; just the card side is made up.
    SchemeTree card;
    card.writeFile("card/apps/videoplayer.gpe", "");
    card.writeFile("card/apps/musicplayer.gpe", "");
    card.writeFile("card/films/trip.avi", "");
    card.writeFile("card/songs/song.mp3", "");
    const CheckReport report = checkSchemes(shippedTree, card.card);
    EXPECT_EQ(0, report.problems) << report.text;
    // Looks for the whole report line, up to its line break, so a scheme listed with any other
    // state or with extra words after "shown" does not match.
    for (const char* scheme : {"\"Games\" (directory games)", "\"Videos\" (directory videos)",
                               "\"Music\" (directory music)"})
        EXPECT_NE(std::string::npos, report.text.find(std::string("Scheme ") + scheme + ": shown\n"))
            << scheme << "\n" << report.text;
    EXPECT_EQ(std::string::npos, report.text.find(": none:")) << report.text;
}

TEST(ShippedSchemes, CheckedWithoutACardCountNoProblem)
{
    // An empty card path stands for no card. The schemes' applications cannot be found then, and
    // the report must still count no problem.
    const CheckReport report = checkSchemes(shippedTree, "");
    EXPECT_EQ(0, report.problems) << report.text;
    EXPECT_NE(std::string::npos, report.text.find("\nNo problems found.\n")) << report.text;
}
