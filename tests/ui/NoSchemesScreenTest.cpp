// The notice for an empty catalogue: the whole path on screen, any button leaves.
#include <string>

#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_gfxPrimitives_font.h>
#include <gtest/gtest.h>

#include "support/ScreenFixture.h"
#include "ui/Input.h"
#include "ui/NoSchemesScreen.h"

namespace {

// Pixels the built-in 8x8 font sets for the text.
int glyphInk(const std::string& text)
{
    int ink = 0;
    for (unsigned char c : text)
        for (int row = 0; row < 8; ++row)
            ink += __builtin_popcount(gfxPrimitivesFontdata[c * 8 + row]);
    return ink;
}

int whitePixels()
{
    int count = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            count += pixelAt(x, y) == screenRgb(0xFFFFFFFF);
    return count;
}

int inkOfScreenFor(const std::string& path)
{
    pushButtonUp(Joy::A);
    pushButtonDown(Joy::A);
    showNoSchemesScreen(path);
    return whitePixels();
}

using NoSchemesScreenTest = ScreenFixture;

// The rest of the notice is the same for every path, so the difference in ink
// is the path's own: all of it, whatever its length, nothing cut off.
TEST_F(NoSchemesScreenTest, ShowsTheWholePathOnScreen)
{
    int withoutPath = inkOfScreenFor("");
    EXPECT_GT(withoutPath, 0);
    std::string pieces = "/media/card/some directory/vaxilschemes";
    for (std::string path : {pieces, pieces + pieces + pieces, std::string(300, 'W')}) {
        SCOPED_TRACE(path.size());
        EXPECT_EQ(glyphInk(path), inkOfScreenFor(path) - withoutPath);
    }
}

TEST_F(NoSchemesScreenTest, AnyButtonLeavesAndIsForgotten)
{
    for (int button : {Joy::Up, Joy::DownLeft, Joy::VolumeDown, Joy::Select, Joy::B}) {
        SCOPED_TRACE(button);
        pushButtonDown(button);
        showNoSchemesScreen("/somewhere/vaxilschemes");
        EXPECT_EQ(0u, inputState.held);
    }
}

}  // namespace
