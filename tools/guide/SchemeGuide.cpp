// Every area is taken from ui/ScreenLayout.h, the numbers the screens draw by.
#include "tools/guide/SchemeGuide.h"

#include <sys/stat.h>

#include <vector>

#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_rotozoom.h>

#include "config/Version.h"
#include "tools/art/ArtKit.h"
#include "tools/png/PngWriter.h"
#include "ui/ScreenLayout.h"

// Draws two 320x240 screen templates from the layout constants, then a larger picture that shows
// both at double size above legends computed from the same constants. drawSchemeGuide saves all
// three; geometryPicture calls browserTemplate and menuTemplate again to get surfaces of its own.
// Ownership moves with the surface: save frees the image it is given, and drawPanel frees the
// screen it has shown. The legends are built before the picture, because their line counts set its
// height.
const char browserTemplateFile[] = "browser-background-template.png";
const char menuTemplateFile[] = "menu-background-template.png";
const char geometryPictureFile[] = "scheme-geometry.png";

namespace {

using namespace BrowserLayout;
using namespace MenuLayout;

const int screenWidth = 320;
const int screenHeight = 240;
// The size of the shipped arrows, to show where markers of that size go.
const int markerWidth = 16;
// This size is also typed out as 16x10 in browserLegend, so a change here must be made there too.
const int markerHeight = 10;
// The labelled picture: space around the screens, their headings, legend lines.
const int margin = 20;
const int headingHeight = 28;
const int linePitch = 14;

// Colours are 0xRRGGBBAA, as SDL_gfx takes them. The area fills must differ from
// backgroundOnlyColor and titleStripColor, or a place the screen draws on would look like one left
// to the background.
const Uint32 listFill = 0x18283AFF;
const Uint32 rowFill[2] = {0x22384EFF, 0x1C3044FF};
const Uint32 iconFill = 0x2C5A88FF;
const Uint32 nameFill = 0x35506CFF;
const Uint32 edge = 0x8CB4DCFF;
const Uint32 marker = 0xF0C850FF;
const Uint32 boxFill = 0x1C3044FF;
const Uint32 label = 0xF4F6FAFF;
const Uint32 quietLabel = 0xB4C8DCFF;

std::string number(int value)
{
    return std::to_string(value);
}

// Both ends are inclusive, so callers pass the last pixel: span(0, 319) gives "0-319".
std::string span(int first, int last)
{
    return number(first) + "-" + number(last);
}

SDL_Surface* opaqueCanvas(int width, int height, Uint32 color)
{
    SDL_Surface* s = newCanvas(width, height);
    if (s)
        boxColor(s, 0, 0, width - 1, height - 1, color);
    return s;
}

// The border goes second over the same inclusive corners, so it replaces the outermost pixels of
// the fill.
void framedBox(SDL_Surface* s, int x1, int y1, int x2, int y2, Uint32 fill, Uint32 border)
{
    boxColor(s, x1, y1, x2, y2, fill);
    rectangleColor(s, x1, y1, x2, y2, border);
}

// Dashes are 3 px long with 3 px gaps, and the last is cut at the far corner: from x 0 to 13 they
// cover 0-2, 6-8 and 12-13.
void dashedRectangle(SDL_Surface* s, int x1, int y1, int x2, int y2, Uint32 color)
{
    for (int x = x1; x <= x2; x += 6) {
        hlineColor(s, x, x + 2 < x2 ? x + 2 : x2, y1, color);
        hlineColor(s, x, x + 2 < x2 ? x + 2 : x2, y2, color);
    }
    for (int y = y1; y <= y2; y += 6) {
        vlineColor(s, x1, y, y + 2 < y2 ? y + 2 : y2, color);
        vlineColor(s, x2, y, y + 2 < y2 ? y + 2 : y2, color);
    }
}

// The stripe is rowHeight tall but the icon and name boxes only iconSquare, from the same top, so
// any difference shows as a gap between rows.
void drawRows(SDL_Surface* s)
{
    const int listRight = listLeft + listWidth - 1;
    for (int row = 0; row < visibleRows; ++row) {
        const int top = listTop + row * rowHeight;
        boxColor(s, listLeft, top, listRight, top + rowHeight - 1, rowFill[row % 2]);
        framedBox(s, iconLeft, top, iconLeft + iconSquare - 1, top + iconSquare - 1, iconFill, edge);
        framedBox(s, nameLeft, top, listRight, top + iconSquare - 1, nameFill, edge);
    }
    stringColor(s, iconLeft + 4, listTop + 12, "icon", label);
    stringColor(s, nameLeft + 6, listTop + 12, "file name", label);
}

// markerRight and downMarkerBottom lie one pixel past the marker, since the browser blits at
// markerRight - w and downMarkerBottom - h; upMarkerTop is the marker's own first line. With
// markerRight at 300 the columns would be 284-299 and the tip at 291.
void drawMarkers(SDL_Surface* s)
{
    const int left = markerRight - markerWidth;
    const int right = markerRight - 1;
    filledTrigonColor(s, left, upMarkerTop + markerHeight - 1, right, upMarkerTop + markerHeight - 1,
                      (left + right) / 2, upMarkerTop, marker);
    const int bottom = downMarkerBottom - 1;
    filledTrigonColor(s, left, bottom - markerHeight + 1, right, bottom - markerHeight + 1,
                      (left + right) / 2, bottom, marker);
}

// A leading space marks a line that continues the entry above and picks the quieter colour; the
// spaces are printed too and make the indent.
void drawLines(SDL_Surface* s, const std::vector<std::string>& lines, int x, int y)
{
    for (const std::string& line : lines) {
        stringColor(s, x, y, line.c_str(), line[0] == ' ' ? quietLabel : label);
        y += linePitch;
    }
}

std::vector<std::string> browserLegend()
{
    const int listRight = listLeft + listWidth - 1;
    return {
        "background.png, else _/defaultbackground.png: the whole screen",
        "title strip y " + span(0, listTop - 1) + ": nothing but background.png is drawn",
        "  there, so a scheme without a background of its own is headed",
        "  by the title in _/defaultbackground.png",
        "list area x " + span(listLeft, listRight) + ", y " + span(listTop, listTop + listHeight - 1) +
            ": rows are clipped to it",
        "rows " + number(rowHeight) + " px apart from y " + number(listTop) + ", at most " +
            number(visibleRows) + " drawn; they scroll, but",
        "  y " + span(listTop + visibleRows * rowHeight, listTop + listHeight - 1) +
            " never holds one",
        "icon: centred in the " + number(iconSquare) + "x" + number(iconSquare) + " square at x " +
            span(iconLeft, iconLeft + iconSquare - 1),
        "name: from x " + number(nameLeft) + ", centred on the icon square",
        "up marker: right edge x " + number(markerRight - 1) + ", top y " + number(upMarkerTop),
        "down marker: right edge x " + number(markerRight - 1) + ", bottom y " +
            number(downMarkerBottom - 1),
        "  (both drawn over the names; shown at the shipped 16x10)",
    };
}

// The 30, the 20 and the scheme counts 1 to 4 and 5 to 8 are typed text, unlike the numbers taken
// from FrameBox and the constants, so they must be kept in step by hand when the menu's layout
// changes.
std::vector<std::string> menuLegend()
{
    const FrameBox oneRow(mostColumns, 1);
    const FrameBox twoRows(mostColumns, 2);
    return {
        "_/background.png: the whole screen",
        "cells " + number(cellSize) + "x" + number(cellSize) + ", " + number(cellPitch) +
            " px apart; menuicon.png centred in its cell",
        "up to " + number(mostColumns) + " columns; the box is " + number(cellPitch) +
            " x columns + " + number(cellGap) + " wide,",
        "  " + number(cellPitch) + " x rows + 30 high, centred 20 px below the middle",
        "1 to 4 schemes: box y " + span(oneRow.top, oneRow.top + oneRow.height) +
            " (shown for 4, x " + span(oneRow.left, oneRow.left + oneRow.width) + ")",
        "5 to 8 schemes: box y " + span(twoRows.top, twoRows.top + twoRows.height) + " (dashed)",
        "the selected scheme's name: centred in the " + number(nameBandHeight) +
            " px band under the last row",
        std::string("version text ") + vaxilVersion + ": x " +
            span(versionLeft, versionLeft + bigTextWidth(vaxilVersion, 1) - 1) +
            ", y " + span(versionTop, versionTop + 7),
    };
}

// Must add up exactly what drawPanel lays out, or the panels would overlap: with 12 legend lines,
// 28 + 480 + 10 + 168 = 686.
int panelHeight(const std::vector<std::string>& legend)
{
    return headingHeight + 2 * screenHeight + margin / 2 + static_cast<int>(legend.size()) * linePitch;
}

// One screen at twice its size under a heading, its legend below; frees the screen.
void drawPanel(SDL_Surface* picture, SDL_Surface* screen, int top, const char* heading,
               const std::vector<std::string>& legend)
{
    drawBigText(picture, heading, margin, top, 2, label);
    // Without smoothing a screen pixel becomes a plain 2x2 block, so edges and lettering stay
    // sharp.
    stamp(zoomSurface(screen, 2, 2, SMOOTHING_OFF), picture, margin, top + headingHeight);
    SDL_FreeSurface(screen);
    drawLines(picture, legend, margin, top + headingHeight + 2 * screenHeight + margin / 2);
}

// The two screens one above the other, narrow enough to be shown at full size.
SDL_Surface* geometryPicture()
{
    const std::vector<std::string> browserLines = browserLegend();
    const std::vector<std::string> menuLines = menuLegend();
    SDL_Surface* browser = browserTemplate();
    SDL_Surface* menu = menuTemplate();
    // The three margins lie above, between and below the panels. With legends of 12 and 8 lines
    // the picture is 680 wide and 60 + 686 + 630 = 1376 high.
    SDL_Surface* picture = opaqueCanvas(2 * margin + 2 * screenWidth,
                                        3 * margin + panelHeight(browserLines) + panelHeight(menuLines),
                                        0x101826FF);
    // SDL_FreeSurface ignores null, so whichever of the three failed, the others are released.
    if (!browser || !menu || !picture) {
        SDL_FreeSurface(browser);
        SDL_FreeSurface(menu);
        SDL_FreeSurface(picture);
        return 0;
    }
    drawPanel(picture, browser, margin, "File browser", browserLines);
    drawPanel(picture, menu, 2 * margin + panelHeight(browserLines), "Main menu", menuLines);
    return picture;
}

// Takes the image over and frees it whether or not the file was written, so callers can pass a new
// surface straight in. A null image counts as a failure.
bool save(SDL_Surface* image, const std::string& path)
{
    if (!image)
        return false;
    const bool written = writePng(image, path, PngChannels::Rgb);
    SDL_FreeSurface(image);
    return written;
}

}

// Painted from back to front, with the markers last because the browser also draws them over the
// rows. The caller frees the surface.
SDL_Surface* browserTemplate()
{
    SDL_Surface* s = opaqueCanvas(screenWidth, screenHeight, backgroundOnlyColor);
    if (!s)
        return 0;
    boxColor(s, 0, 0, screenWidth - 1, listTop - 1, titleStripColor);
    stringColor(s, 8, 8, "TITLE STRIP: background.png only", label);
    const std::string strip = "x " + span(0, screenWidth - 1) + ", y " + span(0, listTop - 1);
    stringColor(s, 8, 20, strip.c_str(), quietLabel);
    framedBox(s, listLeft, listTop, listLeft + listWidth - 1, listTop + listHeight - 1, listFill, edge);
    drawRows(s);
    stringColor(s, listLeft + 6, listTop + visibleRows * rowHeight + 10, "list area: no row drawn here",
                quietLabel);
    drawMarkers(s);
    return s;
}

SDL_Surface* menuTemplate()
{
    SDL_Surface* s = opaqueCanvas(screenWidth, screenHeight, backgroundOnlyColor);
    if (!s)
        return 0;
    const FrameBox oneRow(mostColumns, 1);
    const FrameBox twoRows(mostColumns, 2);
    framedBox(s, oneRow.left, oneRow.top, oneRow.left + oneRow.width, oneRow.top + oneRow.height,
              boxFill, edge);
    dashedRectangle(s, twoRows.left, twoRows.top, twoRows.left + twoRows.width,
                    twoRows.top + twoRows.height, edge);
    const std::string cell = number(cellSize) + "x" + number(cellSize);
    for (int column = 0; column < mostColumns; ++column) {
        const int x = oneRow.cellLeft(column);
        const int y = oneRow.cellTop(0);
        framedBox(s, x, y, x + cellSize, y + cellSize, iconFill, edge);
        stringColor(s, x + (cellSize - bigTextWidth(cell, 1)) / 2, y + 28, cell.c_str(), label);
    }
    const int band = oneRow.nameBandTop(1);
    // Inset by one pixel on the left and right, so the fill leaves the frame's side lines
    // standing.
    boxColor(s, oneRow.left + 1, band, oneRow.left + oneRow.width - 1, band + nameBandHeight - 1, nameFill);
    stringColor(s, (screenWidth - bigTextWidth("scheme name", 1)) / 2, band + 5, "scheme name", label);
    stringColor(s, versionLeft, versionTop, vaxilVersion, marker);
    return s;
}

bool drawSchemeGuide(const std::string& directory)
{
    // The result is not looked at, as mkdir also fails when the directory is already there; one
    // that could not be made shows up as failed writes below. Missing parents are not made.
    mkdir(directory.c_str(), 0755);
    bool ok = save(browserTemplate(), directory + "/" + browserTemplateFile);
    // save stands before ok so that it runs even after an earlier failure; the other way round, a
    // failed browser template would skip this file.
    ok = save(menuTemplate(), directory + "/" + menuTemplateFile) && ok;
    return save(geometryPicture(), directory + "/" + geometryPictureFile) && ok;
}
