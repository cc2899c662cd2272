// Where the file browser and the main menu draw, in pixels of the 320x240 screen.
// The screens draw by these, and so does the tool that makes the scheme authors' guide.
#ifndef VAXIL_UI_SCREENLAYOUT_H
#define VAXIL_UI_SCREENLAYOUT_H

namespace BrowserLayout {

// The list area: rows are clipped to it; everything else is the background image.
const int listLeft = 10;
const int listTop = 70;
const int listWidth = 300;
const int listHeight = 165;
const int rowHeight = 34;
const int visibleRows = listHeight / rowHeight;
// The scroll rule keeps the focused row's top edge between the list's top and
// lowestFocusTop below it, two rows above the list's bottom. A row focused there
// has rowsAboveLowestFocus rows (some in part) above it, and its bottom edge at
// lowestFocusBottom: the down arrow shows while the list's end lies lower.
const int lowestFocusTop = listHeight - 2 * rowHeight;
const int rowsAboveLowestFocus = (lowestFocusTop + rowHeight - 1) / rowHeight;
const int lowestFocusBottom = lowestFocusTop + rowHeight;
// Each row's icon is centred in a square at iconLeft; its name starts at nameLeft,
// centred on the square's height.
const int iconLeft = 30;
const int iconSquare = 32;
const int nameLeft = 70;
// The arrows end just left of x markerRight; the up arrow's top row is upMarkerTop,
// the down arrow ends just above downMarkerBottom, whatever their sizes.
const int markerRight = 300;
const int upMarkerTop = 80;
const int downMarkerBottom = 225;

}  // namespace BrowserLayout

namespace MenuLayout {

const int mostColumns = 4;
const int cellPitch = 70;
const int cellSize = 64;
const int cellGap = 6;
const int nameBandHeight = 18;
const int versionLeft = 271;
const int versionTop = 231;

// Where the frame box around the cells lies for a grid of the given size.
struct FrameBox {
    FrameBox(int columns, int rows)
        : width(cellPitch * columns + cellGap), height(cellPitch * rows + 30),
          left((320 - width) / 2), top((240 - height) / 2 + 20)
    {
    }
    // The top left corner of a cell, and the top of the band that holds the name.
    int cellLeft(int column) const { return left + column * cellPitch + cellGap; }
    int cellTop(int row) const { return top + row * cellPitch + cellGap; }
    int nameBandTop(int rows) const { return top + rows * cellPitch + cellGap; }

    int width;
    int height;
    int left;
    int top;
};

}  // namespace MenuLayout

#endif
