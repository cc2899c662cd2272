// The text view: its page against the one-canvas picture, scrolling, closing, huge texts.
#include "ui/MessagePopup.h"

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include <SDL/SDL_gfxPrimitives.h>
#include <gtest/gtest.h>

#include "config/ImageCache.h"
#include "support/FrameScript.h"
#include "support/ScreenFixture.h"
#include "ui/Input.h"

namespace {

// The page drawn the plain way: the whole text on one canvas of 8 * longest + 6 by
// 10 * lines + 6 pixels, blitted from (scrollX, scrollY) onto a black screen.
SDL_Surface* canvasFrame(const std::string& text, int scrollX, int scrollY)
{
    std::vector<std::string> lines = splitLines(text);
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    // The margin is 3 pixels on every side, hence the 6. Positions and sizes pass through 16-bit
    // rectangle fields, so this way of drawing suits short texts only; a huge one has to be cut
    // down with window first.
    SDL_Surface* canvas = createSurface(8 * static_cast<int>(longest) + 6,
                                        10 * static_cast<int>(lines.size()) + 6);
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i)
        stringColor(canvas, 3, static_cast<Sint16>(3 + 10 * i), lines[i].c_str(), 0xFFFFFFFF);
    SDL_Surface* frame = copyOfScreen();
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0, 0, 0));
    // The source has the full canvas size even when scrolled. SDL clips it to what is left of the
    // canvas, and the rest of the frame stays black.
    SDL_Rect source = {static_cast<Sint16>(scrollX), static_cast<Sint16>(scrollY),
                       static_cast<Uint16>(canvas->w), static_cast<Uint16>(canvas->h)};
    SDL_BlitSurface(canvas, &source, frame, nullptr);
    SDL_FreeSurface(canvas);
    return frame;
}

// lines[firstLine..], each cut to its columns firstColumn to firstColumn + columns.
std::string window(const std::vector<std::string>& lines, size_t firstLine, size_t firstColumn,
                   size_t columns = std::string::npos)
{
    std::string text;
    for (size_t i = firstLine; i < lines.size(); ++i) {
        // The feed goes between lines, not after the last one, because a trailing feed would add
        // an empty line when the text is split again.
        if (i > firstLine)
            text += '\n';
        // substr throws when it starts beyond the end of the string. A line that ends before
        // firstColumn becomes an empty line, which keeps the lines below it in their rows.
        if (lines[i].size() > firstColumn)
            text += lines[i].substr(firstColumn, columns);
    }
    return text;
}

std::string joined(const std::vector<std::string>& lines)
{
    return window(lines, 0, 0);
}

// Thirty distinct lines of twenty characters.
std::string thirtyLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        while (line.size() < 20)
            line += static_cast<char>('a' + (i + line.size()) % 26);
        lines.push_back(line);
    }
    return joined(lines);
}

class TextViewTest : public ScreenFixture {};

TEST_F(TextViewTest, CanvasIsEightPixelsACharacterAndTenALine)
{
    struct Case {
        std::string text;
        long width, height;
    };
    // Width is 8 times the longest line plus 6, and height 10 times the number of lines plus 6.
    // "abc\n" has two lines, so it gives 3 * 8 + 6 = 30 by 2 * 10 + 6 = 26, and the empty text
    // still has the height of one line.
    const Case cases[] = {
        {thirtyLines(), 166, 306},
        {"", 6, 16},
        {"abc\n", 30, 26},
        {"a\nlonger line\n\nb", 94, 46},
    };
    for (const Case& c : cases) {
        TextView view(c.text);
        EXPECT_EQ(c.width, view.canvasWidth()) << '"' << c.text << '"';
        EXPECT_EQ(c.height, view.canvasHeight()) << '"' << c.text << '"';
    }
}

TEST_F(TextViewTest, HoldingDirectionsScrollsOnePixelAFrameWithinTheCanvas)
{
    const std::string text = thirtyLines();
    FrameScript script;
    // DOWN pressed in frame 0 first shows in frame 1. The canvas is 306 high, so scrolling ends at
    // 306 - 240 = 66, reached in frame 66 and kept until frame 100. Ten frames of UP-RIGHT bring
    // it back to 56 in frame 110; the canvas is only 166 wide, so RIGHT has no effect.
    script.press(0, Joy::Down).capture(0).capture(1).capture(66).capture(100);
    script.release(100, Joy::Down).press(100, Joy::UpRight).capture(110);
    script.press(120, Joy::A);
    showTextView(text);
    EXPECT_EQ(121, script.flips());

    const struct {
        int frame, scrollY;
    } expectations[] = {{0, 0}, {1, 1}, {66, 66}, {100, 66}, {110, 56}};
    for (const auto& e : expectations) {
        SDL_Surface* expected = canvasFrame(text, 0, e.scrollY);
        EXPECT_TRUE(imagesMatch(script.frame(e.frame), expected,
                                "textview_frame" + std::to_string(e.frame)));
        SDL_FreeSurface(expected);
    }
}

TEST_F(TextViewTest, EveryGlyphAndLineOffsetLooksLikeTheCanvas)
{
    std::vector<std::string> lines;
    // Each line repeats its own character and ends in a bar, so rows can be told apart. The canvas
    // is 494 by 406, large enough for every offset below to be reached without being clamped.
    for (int i = 0; i < 40; ++i)
        lines.push_back(std::string(60, static_cast<char>('!' + i)) + "|");
    const std::string text = joined(lines);
    TextView view(text);
    // Offsets 0 to 20 run through two full character widths of 8 and two line heights of 10, so
    // glyphs and lines are cut at each possible pixel of the top and left edges.
    for (int offset = 0; offset <= 20; ++offset) {
        const int positions[][2] = {{offset, 7}, {5, offset}};
        for (const auto& p : positions) {
            view.scrollTo(p[0], p[1]);
            view.draw(screen);
            SDL_Surface* expected = canvasFrame(text, p[0], p[1]);
            EXPECT_TRUE(imagesMatch(screen, expected, "textview_offset_" + std::to_string(p[0])
                                                          + "_" + std::to_string(p[1])));
            SDL_FreeSurface(expected);
        }
    }
}

TEST_F(TextViewTest, ScrollStopsAtBothEndsAndDiagonalsMoveBothWays)
{
    std::string text = std::string(100, 'x') + "\n" + thirtyLines();  // canvas 806 x 316
    TextView view(text);
    // A thousand steps are more than either axis allows, 486 across and 76 down, so both have to
    // stop at their own limit.
    for (int i = 0; i < 1000; ++i)
        view.scroll(DownRight);
    EXPECT_EQ(806 - 320, view.scrollX);
    EXPECT_EQ(316 - 240, view.scrollY);
    view.scroll(UpLeft);
    EXPECT_EQ(485, view.scrollX);
    EXPECT_EQ(75, view.scrollY);
    // Opposite directions held together cancel out.
    view.scroll(Left | Right | Up | Down);
    EXPECT_EQ(485, view.scrollX);
    view.scrollTo(-5, -5);
    EXPECT_EQ(0, view.scrollX);
    EXPECT_EQ(0, view.scrollY);

    // This canvas is 38 by 16, smaller than the screen. The limit then has to be 0, not the
    // negative difference.
    TextView small("fits");
    small.scroll(DownRight);
    EXPECT_EQ(0, small.scrollX);
    EXPECT_EQ(0, small.scrollY);
}

TEST_F(TextViewTest, OnlyTheCloseButtonsCloseAndStayPressed)
{
    for (int button = 0; button < 19; ++button) {
        Uint32 bit = buttonBit(button);
        bool closes = (bit & TextViewCloseButtons) != 0;
        inputState.held = 0;
        inputState.acknowledged = 0;
        {
            FrameScript script;
            // SELECT in the second frame ends the view if the tested button did not, so the number
            // of flips tells the two apart: 1 for a close button, 2 for any other.
            script.press(0, button).press(1, Joy::Select);
            showTextView("text");
            EXPECT_EQ(closes ? 1 : 2, script.flips()) << "button " << button;
        }
        // The view does not use up the press: the button still counts as pressed for whatever
        // reads the input next. The popup menu, in contrast, forgets the button that closed it.
        EXPECT_TRUE(pressedButtons() & bit) << "button " << button;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
}

TEST_F(TextViewTest, DrawsTheWholeScreenWhateverTheClipRectangle)
{
    // With a white screen and a clip rectangle that leaves out the edges, a view that kept to the
    // clip would leave a white border around its page.
    fillBox(screen, 0, 0, 319, 239, 0xFFFFFFFF);
    SDL_Rect listArea = {10, 30, 300, 180};
    SDL_SetClipRect(screen, &listArea);
    FrameScript script;
    script.capture(0).press(0, Joy::B);
    showTextView("Oops!\nCouldn't load files.ttf");
    SDL_Surface* expected = canvasFrame("Oops!\nCouldn't load files.ttf", 0, 0);
    EXPECT_TRUE(imagesMatch(script.frame(0), expected, "textview_clipped"));
    SDL_FreeSurface(expected);
}

// About 5 MB: 60000 ordinary lines, one line of a million characters, one short last line.
std::vector<std::string> hugeLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 60000; ++i)
        lines.push_back("error " + std::to_string(i) + ": " + std::string(60, 'a' + i % 26));
    std::string longLine;
    // Counting numbers make up the long line, so its far end differs from its start and a wrong
    // column shows.
    for (int i = 0; longLine.size() < 1000000; ++i)
        longLine += std::to_string(i) + ",";
    lines.push_back(longLine);
    lines.push_back("the end");
    return lines;
}

TEST_F(TextViewTest, HugeTextOpensAtOnceAndShowsItsFarEnds)
{
    const std::vector<std::string> lines = hugeLines();
    const std::string text = joined(lines);
    // The page is over eight million pixels wide and 600026 high, far more than the 16-bit
    // coordinates of an SDL rectangle can hold.
    const long width = 8 * static_cast<long>(lines[60000].size()) + 6;
    const long height = 10 * static_cast<long>(lines.size()) + 6;

    auto start = std::chrono::steady_clock::now();
    {
        FrameScript script;
        // DOWN-RIGHT stays down for 100 frames, so the time measured includes scrolling on both
        // axes and not just the first picture.
        script.press(0, Joy::DownRight).press(100, Joy::Start);
        showTextView(text);
        EXPECT_EQ(101, script.flips());
    }
    // Drawing every line each frame would take minutes; one canvas could not even be made.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << "opening, 100 frames and closing";

    TextView view(text);
    EXPECT_EQ(width, view.canvasWidth());
    EXPECT_EQ(height, view.canvasHeight());
    // The largest possible position has to be clamped to the far corner without overflowing on the
    // way.
    view.scrollTo(LONG_MAX, LONG_MAX);
    EXPECT_EQ(width - 320, view.scrollX);
    EXPECT_EQ(height - 240, view.scrollY);

    // The same part of the page from a text cut down to what is in view.
    const size_t firstLine = lines.size() - 30;
    const struct {
        const char* name;
        long scrollX;
        size_t firstColumn;
    } corners[] = {{"textview_huge_left", 0, 0},
                   {"textview_huge_right", width - 320, lines[60000].size() - 60}};
    for (const auto& corner : corners) {
        view.scrollTo(corner.scrollX, LONG_MAX);
        view.draw(screen);
        // The scroll position is moved by the lines and columns that were cut away. Down, 599786 -
        // 10 * 59972 leaves 66, the end of a 306-pixel canvas. At the right corner 166 is left,
        // the end of a canvas of 60 columns, 486 pixels wide.
        SDL_Surface* expected = canvasFrame(
            window(lines, firstLine, corner.firstColumn, 60),
            static_cast<int>(corner.scrollX - 8 * static_cast<long>(corner.firstColumn)),
            static_cast<int>(view.scrollY - 10 * static_cast<long>(firstLine)));
        EXPECT_TRUE(imagesMatch(screen, expected, corner.name));
        SDL_FreeSurface(expected);
    }
}

}
