// Notices in a framed box, and the full-screen scrollable text view.
#include "ui/MessagePopup.h"

#include <unistd.h>

#include <climits>

#include <SDL/SDL_gfxPrimitives.h>

#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "ui/Drawing.h"
#include "ui/Input.h"

// Draws a centred notice and returns at once, or runs a full-screen text viewer until a closing
// button. The notice splits its text and renders each line to a surface before it can size the
// box. The viewer only records where lines start, and for each frame works out from its scroll
// offsets which lines and characters to draw. Its loop draws, flips, pauses, polls the buttons and
// moves the offsets, which are clamped before the next draw uses them.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The rest counts even when empty: "a\n" gives "a" and "", and an empty text gives one empty
    // line, so the result has at least one element.
    lines.push_back(text.substr(start));
    return lines;
}

static int widestImage(const std::vector<SDL_Surface*>& images)
{
    int widest = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i] && images[i]->w > widest)
            widest = images[i]->w;
    }
    return widest;
}

void showMessagePopup(TTF_Font* font, const ColorMap& colors, std::string text)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    std::vector<std::string> lines = splitLines(text);
    Uint32 background = colorOf(colors, PopupBackgroundKey);
    Uint32 border = colorOf(colors, PopupBorderKey);
    Uint32 lineColor = colorOf(colors, PopupTextKey);

    // All lines are rendered before the box is drawn, because the widest one decides its width.
    // The surfaces are held here until each is freed after its blit.
    std::vector<SDL_Surface*> images;
    for (std::size_t i = 0; i < lines.size(); ++i)
        images.push_back(renderText(font, lines[i], lineColor));

    int lineSkip = TTF_FontLineSkip(font);
    int width = widestImage(images) + 10;
    int height = static_cast<int>(lines.size()) * lineSkip + 9;
    int x0 = (320 - width) / 2;
    int y0 = (240 - height) / 2;
    drawFramedBox(screen, x0, y0, x0 + width, y0 + height, background, border);

    int y = y0 + 5;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i]) {
            blitAt(images[i], screen, x0 + (width - images[i]->w) / 2, y);
            SDL_FreeSurface(images[i]);
        }
        // Advances for a line without an image too, matching the height, which counts every line.
        y += lineSkip;
    }
    SDL_Flip(screen);
}

static const int glyphWidth = 8;
static const int linePitch = 10;
static const int canvasMargin = 3;
static const int screenWidth = 320;
static const int screenHeight = 240;

// count * pitch + 2 margins, saturating instead of overflowing a 32-bit long.
static long canvasExtent(std::size_t count, int pitch)
{
    // The test divides instead of multiplying, so it cannot overflow itself. With a 32-bit long
    // and a pitch of 8, counts above 268435455 saturate.
    if (count > static_cast<std::size_t>((LONG_MAX - 2 * canvasMargin) / pitch))
        return LONG_MAX;
    return static_cast<long>(count) * pitch + 2 * canvasMargin;
}

// min(position, extent - visible), and 0 when that is not positive.
static long clampScroll(long position, long extent, int visible)
{
    // A 100-character line makes a canvas of 806 pixels, so x stops at 806 - 320 = 486. A
    // 20-character line gives 166 - 320, a negative limit, and x stays 0.
    long limit = extent - visible;
    if (position > limit)
        position = limit;
    return position > 0 ? position : 0;
}

// The first of the cells of the given pitch that can reach into view at scroll.
static std::size_t firstVisibleCell(long scroll, int pitch)
{
    // One cell earlier than scroll / pitch, because the margin shifts every cell by 3 pixels. At
    // scroll 82 and pitch 10, cell 7 starts at 3 + 70 - 82 = -9 and its ten pixels still reach
    // pixel 0.
    return scroll >= pitch ? static_cast<std::size_t>(scroll / pitch - 1) : 0;
}

// One past the last cell whose start lies inside the visible span.
static std::size_t visibleCellEnd(long scroll, int pitch, int visible)
{
    // At scroll 0 with pitch 10 and 240 visible pixels this is 236 / 10 + 1 = 24: cell 23 starts
    // at 233, cell 24 would start at 243.
    return static_cast<std::size_t>((scroll + visible - 1 - canvasMargin) / pitch + 1);
}

TextView::TextView(const std::string& viewText)
    : scrollX(0), scrollY(0), text(viewText), longestLine(0)
{
    lineStarts.push_back(0);
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end - start > longestLine)
            longestLine = end - start;
        start = end + 1;
        // Each pass stores the start of the following line, so the last entry is a sentinel.
        // "ab\nc" gives 0, 3, 5: two lines, whose lengths are the next start minus 1 minus their
        // own, 2 and 1.
        lineStarts.push_back(start);
        if (end == text.size())
            break;
    }
}

long TextView::canvasWidth() const
{
    return canvasExtent(longestLine, glyphWidth);
}

long TextView::canvasHeight() const
{
    return canvasExtent(lineStarts.size() - 1, linePitch);
}

void TextView::scroll(Uint32 pressed)
{
    long x = scrollX, y = scrollY;
    // Opposite groups cancel out, and a diagonal belongs to two groups, so it moves both axes.
    if (pressed & LeftGroup)
        x -= 1;
    if (pressed & RightGroup)
        x += 1;
    if (pressed & UpGroup)
        y -= 1;
    if (pressed & DownGroup)
        y += 1;
    scrollTo(x, y);
}

void TextView::scrollTo(long x, long y)
{
    scrollX = clampScroll(x, canvasWidth(), screenWidth);
    scrollY = clampScroll(y, canvasHeight(), screenHeight);
}

void TextView::draw(SDL_Surface* screen) const
{
    // A fatal error can interrupt a screen that clipped its drawing; this page is whole.
    SDL_SetClipRect(screen, 0);
    SDL_FillRect(screen, 0, SDL_MapRGB(screen->format, 0, 0, 0));
    std::size_t lineCount = lineStarts.size() - 1;
    std::size_t end = visibleCellEnd(scrollY, linePitch, screenHeight);
    for (std::size_t line = firstVisibleCell(scrollY, linePitch); line < end && line < lineCount;
         ++line)
        drawLine(screen, line);
}

void TextView::drawLine(SDL_Surface* screen, std::size_t line) const
{
    std::size_t length = lineStarts[line + 1] - 1 - lineStarts[line];
    std::size_t first = firstVisibleCell(scrollX, glyphWidth);
    if (first >= length)
        return;
    std::size_t end = visibleCellEnd(scrollX, glyphWidth, screenWidth);
    if (end > length)
        end = length;
    std::string piece = text.substr(lineStarts[line] + first, end - first);
    // Skipping the cells out of view keeps both coordinates between -16 and the screen's edge, so
    // they fit Sint16 however far the text is scrolled.
    long x = canvasMargin + static_cast<long>(first) * glyphWidth - scrollX;
    long y = canvasMargin + static_cast<long>(line) * linePitch - scrollY;
    stringColor(screen, static_cast<Sint16>(x), static_cast<Sint16>(y), piece.c_str(), 0xFFFFFFFF);
}

void showTextView(const std::string& text)
{
    TextView view(text);
    SDL_Surface* screen = SDL_GetVideoSurface();
    for (;;) {
        view.draw(screen);
        SDL_Flip(screen);
        usleep(1000);
        Uint32 pressed = pollButtons();
        if (pressed & TextViewCloseButtons)
            return;
        // Directions are not acknowledged, so a held one scrolls a further pixel on each pass.
        view.scroll(pressed);
    }
}
