// The notice shown instead of the main menu when no scheme was found.
#include "ui/NoSchemesScreen.h"

#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>

#include "ui/Input.h"

namespace {

const int margin = 8;
const int linePitch = 10;
const std::string::size_type columns = (320 - 2 * margin) / 8;
const std::vector<std::string>::size_type screenLines = (240 - 2 * margin) / linePitch;
const Uint32 noticeColor = 0xFFFFFFFF;

// The text in pieces of one screen line each; at least one, even when empty.
std::vector<std::string> screenLinesOf(const std::string& text)
{
    std::vector<std::string> lines(1, text.substr(0, columns));
    for (std::string::size_type start = columns; start < text.size(); start += columns)
        lines.push_back(text.substr(start, columns));
    return lines;
}

// The path over at most room lines; a longer one keeps its end after "...".
std::vector<std::string> pathLines(const std::string& path,
                                   std::vector<std::string>::size_type room)
{
    std::vector<std::string> lines = screenLinesOf(path);
    if (lines.size() <= room)
        return lines;
    return screenLinesOf("..." + path.substr(path.size() - (room * columns - 3)));
}

std::vector<std::string> noticeLines(const std::string& schemesPath)
{
    const char* const before[] = { "No scheme was found.", "", "Vaxil looked for schemes in:" };
    const char* const after[] = { "", "A scheme is a directory there", "holding a scheme.txt.",
                                  "", "Press any button to leave." };
    const std::vector<std::string>::size_type beforeCount = sizeof before / sizeof before[0];
    const std::vector<std::string>::size_type afterCount = sizeof after / sizeof after[0];
    std::vector<std::string> lines(before, before + beforeCount);
    std::vector<std::string> path = pathLines(schemesPath, screenLines - beforeCount - afterCount);
    lines.insert(lines.end(), path.begin(), path.end());
    lines.insert(lines.end(), after, after + afterCount);
    return lines;
}

}  // namespace

void showNoSchemesScreen(const std::string& schemesPath)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    SDL_FillRect(screen, 0, SDL_MapRGB(screen->format, 0, 0, 0));
    std::vector<std::string> lines = noticeLines(schemesPath);
    for (std::vector<std::string>::size_type i = 0; i < lines.size(); ++i)
        stringColor(screen, margin, margin + linePitch * static_cast<int>(i), lines[i].c_str(),
                    noticeColor);
    SDL_Flip(screen);
    // Forgotten so that nothing after this notice sees the button as pressed.
    forgetButtons(waitButtons(AnyButton));
}
