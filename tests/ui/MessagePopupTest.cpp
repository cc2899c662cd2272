// The message popup: line splitting, its box and lines against the font's metrics.
#include "ui/MessagePopup.h"

#include <string>
#include <vector>

#include <SDL/SDL_gfxPrimitives.h>
#include <gtest/gtest.h>

#include "config/ColorMap.h"
#include "support/FrameScript.h"
#include "support/ScreenFixture.h"

namespace {

TEST(SplitLines, EveryLineFeedEndsALine)
{
    // A text with n line feeds gives n + 1 lines, so the empty text is one empty line and "\n\n"
    // is three. Only the feed is removed: the carriage return and the tab stay in their lines.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"Starting...", {"Starting..."}},
        {"two\nwords", {"two", "words"}},
        {"ends\n", {"ends", ""}},
        {"\n\n", {"", "", ""}},
        {"cr\r\ntab\there", {"cr\r", "tab\there"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, splitLines(c.text)) << '"' << c.text << '"';
}

// Six lines. The fourth holds a single space, so it is not an empty line.
const char warningText[] =
    "WARNING!\nThis is potentially hazardous\nfor your GP2X!\n \nPress L + SELECT to continue,\n"
    "or any other button to abort.";

const Uint32 underColor = 0x336699FF;

struct Colors {
    Uint32 background, border, text;
};

class MessagePopupTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        fillBox(screen, 0, 0, 319, 239, underColor);
    }

    // What the popup should leave on the screen, from the box formula and the
    // rendered lines; opaque colours are drawn independently of SDL_gfx.
    SDL_Surface* expectedPopup(const std::string& text, const Colors& colors)
    {
        // The copy is taken from the screen as it stands, so this has to run before the popup is
        // shown. The caller frees the returned surface.
        SDL_Surface* expected = copyOfScreen();
        std::vector<std::string> lines = splitLines(text);
        std::vector<SDL_Surface*> images;
        int widest = 0;
        for (const std::string& line : lines) {
            images.push_back(TTF_RenderText_Blended(font, line.c_str(), textColor(colors.text)));
            // SDL_ttf gives no image for an empty line. The null adds nothing to the width, but
            // the line still counts towards the height below.
            if (images.back() && images.back()->w > widest)
                widest = images.back()->w;
        }
        int skip = TTF_FontLineSkip(font);
        int w = widest + 10, h = static_cast<int>(lines.size()) * skip + 9;
        int x0 = (320 - w) / 2, y0 = (240 - h) / 2;
        if ((colors.background & 0xFF) == 0xFF) {
            fillBox(expected, x0, y0, x0 + w, y0 + h, colors.background);
            outlineBox(expected, x0, y0, x0 + w, y0 + h, colors.border);
        } else {
            boxColor(expected, x0, y0, x0 + w, y0 + h, colors.background);
            rectangleColor(expected, x0, y0, x0 + w, y0 + h, colors.border);
        }
        for (size_t i = 0; i < images.size(); ++i) {
            if (!images[i])
                continue;
            // The row comes from the line's index, not from the images drawn so far, so an empty
            // line leaves a gap of one skip.
            SDL_Rect at = {static_cast<Sint16>(x0 + (w - images[i]->w) / 2),
                           static_cast<Sint16>(y0 + 5 + static_cast<int>(i) * skip), 0, 0};
            SDL_BlitSurface(images[i], nullptr, expected, &at);
            SDL_FreeSurface(images[i]);
        }
        return expected;
    }
};

TEST_F(MessagePopupTest, BoxFitsTheLinesAndFlipsOnceWithoutWaiting)
{
    struct Case {
        const char* name;
        std::string text;
        size_t lines;
    };
    const Case cases[] = {
        {"one_line", "Starting...", 1},
        {"warning", warningText, 6},
        {"trailing_newline", "Starting...\n", 2},
        {"empty_line_between", "Shell has been installed!\n\nok", 3},
        {"wider_than_screen", std::string(70, 'W'), 1},
    };
    ColorMap colors;
    colors.addEntry("popup_background", "204060FF");
    colors.addEntry("popup_border", "F0E0D0FF");
    colors.addEntry("popup_text", "12345600");
    for (const Case& c : cases) {
        // Each case needs a plain screen again, otherwise the box of the previous one would be
        // copied into the expected picture.
        fillBox(screen, 0, 0, 319, 239, underColor);
        ASSERT_EQ(c.lines, splitLines(c.text).size()) << c.name;
        // The three numbers repeat the entries added to the map above and have to change with
        // them.
        SDL_Surface* expected = expectedPopup(c.text, {0x204060FF, 0xF0E0D0FF, 0x12345600});
        FrameScript script;
        showMessagePopup(font, colors, c.text);
        EXPECT_EQ(1, script.flips()) << c.name;
        EXPECT_TRUE(imagesMatch(screen, expected, std::string("message_") + c.name));
        SDL_FreeSurface(expected);
    }
}

TEST_F(MessagePopupTest, MissingKeysUseTranslucentBlackAndWhiteText)
{
    ColorMap colors;
    // The background's alpha of AA sends expectedPopup through SDL_gfx, whose blending the popup
    // has to match.
    SDL_Surface* expected = expectedPopup(warningText, {0x000000AA, 0x000000FF, 0xFFFFFF00});
    showMessagePopup(font, colors, warningText);
    EXPECT_TRUE(imagesMatch(screen, expected, "message_fallbacks"));
    SDL_FreeSurface(expected);
}

}
