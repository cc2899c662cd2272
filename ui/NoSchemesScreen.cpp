// The notice shown instead of the main menu when there is no scheme to show.
#include "ui/NoSchemesScreen.h"

#include <cstdio>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>

#include "ui/Input.h"

namespace {

// Builds the notice as a list of lines that each fit the screen's width, then paints them in one
// pass and waits for a button. An empty leftOut picks the text for no scheme found; otherwise the
// schemes are listed with their applications. Long strings are wrapped, and the path and the list
// get a limited number of lines, so the closing prompt stays on the screen.
typedef std::vector<std::string> Lines;

const int margin = 8;
const int linePitch = 10;
const std::string::size_type columns = (320 - 2 * margin) / 8;
const Lines::size_type screenLines = (240 - 2 * margin) / linePitch;
const Uint32 noticeColor = 0xFFFFFFFF;

// The text in pieces of one screen line each, each after indent; at least one, even when empty.
Lines screenLinesOf(const std::string& text, const std::string& indent = "")
{
    // The indent takes its share of the 38 columns: with two spaces, a 40-character text becomes
    // pieces of 36 and 4. It must be shorter than a line, or the loop would not advance.
    const std::string::size_type width = columns - indent.size();
    Lines lines(1, indent + text.substr(0, width));
    for (std::string::size_type start = width; start < text.size(); start += width)
        lines.push_back(indent + text.substr(start, width));
    return lines;
}

// The path over at most room lines; a longer one keeps its end after "...".
Lines pathLines(const std::string& path, Lines::size_type room)
{
    Lines lines = screenLinesOf(path);
    if (lines.size() <= room)
        return lines;
    // The kept end and the dots fill the room exactly: for 3 lines, 111 characters plus 3 make 3 *
    // 38. Only a longer path gets here, so the subtraction cannot wrap below zero.
    return screenLinesOf("..." + path.substr(path.size() - (room * columns - 3)));
}

void append(Lines& lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

Lines notFoundLines(const std::string& schemesPath)
{
    const char* const before[] = { "No scheme was found.", "", "Vaxil looked for schemes in:" };
    const char* const after[] = { "", "A scheme is a directory there", "holding a scheme.txt.",
                                  "", "Press any button to leave." };
    const Lines::size_type beforeCount = sizeof before / sizeof before[0];
    const Lines::size_type afterCount = sizeof after / sizeof after[0];
    Lines lines(before, before + beforeCount);
    append(lines, pathLines(schemesPath, screenLines - beforeCount - afterCount));
    lines.insert(lines.end(), after, after + afterCount);
    return lines;
}

// Each scheme and its application, as many as fit in room lines; "and N more." for the rest.
Lines leftOutLines(const std::vector<LeftOutScheme>& leftOut, Lines::size_type room)
{
    std::vector<Lines> entries;
    Lines::size_type total = 0;
    for (std::vector<LeftOutScheme>::size_type i = 0; i < leftOut.size(); ++i) {
        entries.push_back(screenLinesOf(leftOut[i].name + ": " + leftOut[i].application, "  "));
        total += entries.back().size();
    }
    Lines lines;
    std::vector<Lines>::size_type shown = 0;
    for (; shown < entries.size(); ++shown) {
        // When not everything fits, one line is kept for the count. With room 11 and six entries
        // of two lines, five take 10 lines and "and 1 more." takes the last. An entry is shown
        // whole or left out.
        if (total > room && lines.size() + entries[shown].size() > room - 1)
            break;
        append(lines, entries[shown]);
    }
    if (shown < entries.size()) {
        // Large enough for a 64-bit count: 4 + 20 digits + 6 and the terminator make 31.
        char more[32];
        std::sprintf(more, "and %lu more.", static_cast<unsigned long>(entries.size() - shown));
        lines.push_back(std::string("  ") + more);
    }
    return lines;
}

Lines leftOutNoticeLines(const std::string& schemesPath, const std::vector<LeftOutScheme>& leftOut)
{
    const char* const before[] = { "No scheme can be shown.", "", "Vaxil found schemes in:" };
    const char* const middle[] = { "", "but the program each one starts is", "not on the card:" };
    const char* const after[] = { "", "Press any button to leave." };
    const Lines::size_type pathRoom = 3;
    Lines lines(before, before + sizeof before / sizeof before[0]);
    append(lines, pathLines(schemesPath, pathRoom));
    lines.insert(lines.end(), middle, middle + sizeof middle / sizeof middle[0]);
    const Lines::size_type afterCount = sizeof after / sizeof after[0];
    // The list gets what the lines so far and the prompt leave of 22: 11 under a three-line path,
    // 13 under a one-line path.
    append(lines, leftOutLines(leftOut, screenLines - lines.size() - afterCount));
    lines.insert(lines.end(), after, after + afterCount);
    return lines;
}

}  // namespace

void showNoSchemesScreen(const std::string& schemesPath, const std::vector<LeftOutScheme>& leftOut)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    SDL_FillRect(screen, 0, SDL_MapRGB(screen->format, 0, 0, 0));
    const Lines lines = leftOut.empty() ? notFoundLines(schemesPath) : leftOutNoticeLines(schemesPath, leftOut);
    for (Lines::size_type i = 0; i < lines.size(); ++i)
        stringColor(screen, margin, margin + linePitch * static_cast<int>(i), lines[i].c_str(),
                    noticeColor);
    SDL_Flip(screen);
    // Forgotten so that nothing after this notice sees the button as pressed.
    forgetButtons(waitButtons(AnyButton));
}
