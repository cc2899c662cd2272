// The notice for an empty catalogue, drawn pixel for pixel: no scheme found, or every
// scheme found left out with its application; the whole path on screen; any button leaves.
#include <string>
#include <vector>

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

void showAndLeave(const std::string& path, const std::vector<LeftOutScheme>& leftOut = {})
{
    pushButtonUp(Joy::A);
    pushButtonDown(Joy::A);
    showNoSchemesScreen(path, leftOut);
}

int inkOfScreenFor(const std::string& path)
{
    showAndLeave(path);
    return whitePixels();
}

// White 8x8 lines from (8, 8), 10 pixels apart, on black.
SDL_Surface* noticeFrame(const std::vector<std::string>& lines)
{
    SDL_Surface* frame = copyOfScreen();
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i)
        stringColor(frame, 8, static_cast<Sint16>(8 + 10 * i), lines[i].c_str(), 0xFFFFFFFF);
    return frame;
}

std::vector<LeftOutScheme> numberedSchemes(int count)
{
    std::vector<LeftOutScheme> schemes;
    for (int i = 1; i <= count; ++i)
        schemes.push_back({"Scheme " + std::to_string(i), "app" + std::to_string(i) + ".gpe"});
    return schemes;
}

struct NoticeCase {
    const char* name;
    std::vector<LeftOutScheme> leftOut;
    std::vector<std::string> shown;  // the lines between "not on the card:" and the closing two
};

const std::vector<std::string> leftOutHead = {"No scheme can be shown.", "", "Vaxil found schemes in:",
                                              "/mnt/sd/vaxil/vaxilschemes", "", "but the program each one starts is",
                                              "not on the card:"};
const std::vector<std::string> leftOutTail = {"", "Press any button to leave."};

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

TEST_F(NoSchemesScreenTest, WithoutAnySchemeSaysNoneWasFound)
{
    showAndLeave("/mnt/sd/vaxil/vaxilschemes");
    SDL_Surface* expected = noticeFrame({"No scheme was found.", "", "Vaxil looked for schemes in:",
                                         "/mnt/sd/vaxil/vaxilschemes", "", "A scheme is a directory there",
                                         "holding a scheme.txt.", "", "Press any button to leave."});
    EXPECT_TRUE(imagesMatch(screen, expected, "no-schemes-found"));
    SDL_FreeSurface(expected);
}

// As many left-out schemes as fit, each over the lines it needs, then how many more there are.
TEST_F(NoSchemesScreenTest, WhenEverySchemeIsLeftOutNamesEachWithItsApplication)
{
    std::vector<std::string> thirteen;
    for (const LeftOutScheme& scheme : numberedSchemes(13))
        thirteen.push_back("  " + scheme.name + ": " + scheme.application);
    std::vector<std::string> twelve(thirteen.begin(), thirteen.end() - 1);
    twelve.push_back("  and 8 more.");
    const NoticeCase cases[] = {
        {"two", {{"GBA", "gpsp.gpe"}, {"Music", "musicplayer.gpe"}}, {"  GBA: gpsp.gpe", "  Music: musicplayer.gpe"}},
        {"wrapped", {{"Emulators", "/mnt/sd/emulators/gameboy-advance/gpsp.gpe"}},
         {"  Emulators: /mnt/sd/emulators/gameboy", "  -advance/gpsp.gpe"}},
        {"as-many-as-fit", numberedSchemes(13), thirteen},
        {"more-than-fit", numberedSchemes(20), twelve},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        showAndLeave("/mnt/sd/vaxil/vaxilschemes", c.leftOut);
        std::vector<std::string> lines = leftOutHead;
        lines.insert(lines.end(), c.shown.begin(), c.shown.end());
        lines.insert(lines.end(), leftOutTail.begin(), leftOutTail.end());
        SDL_Surface* expected = noticeFrame(lines);
        EXPECT_TRUE(imagesMatch(screen, expected, std::string("no-schemes-left-out-") + c.name));
        SDL_FreeSurface(expected);
    }
}

TEST_F(NoSchemesScreenTest, AnyButtonLeavesAndIsForgotten)
{
    for (bool anyLeftOut : {false, true}) {
        for (int button : {Joy::Up, Joy::DownLeft, Joy::VolumeDown, Joy::Select, Joy::B}) {
            SCOPED_TRACE(button);
            pushButtonDown(button);
            showNoSchemesScreen("/somewhere/vaxilschemes", anyLeftOut ? numberedSchemes(1) : std::vector<LeftOutScheme>());
            EXPECT_EQ(0u, inputState.held);
        }
    }
}

}  // namespace
