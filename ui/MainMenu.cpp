// The first screen: the scheme grid, its navigation and the system menu.
#include "ui/MainMenu.h"

#include <cmath>
#include <unistd.h>

#include <SDL/SDL_gfxPrimitives.h>

#include "catalogue/SchemeCatalogue.h"
#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "config/Version.h"
#include "ui/Drawing.h"
#include "ui/Input.h"
#include "ui/MessagePopup.h"
#include "ui/PopupMenu.h"
#include "ui/ScreenLayout.h"

namespace {

using namespace MenuLayout;

// Runs the scheme grid as a loop that draws, blocks for a button and acts on that one pressed set
// in a fixed order: grid moves, confirm, system menu, both shoulders, then a single L or R. Moves
// change the selection, an index into the catalogue's schemes that the next draw reads. Handled
// buttons are acknowledged or forgotten before the next wait, so holding one does not repeat its
// action. The ids declared here carry the system menu's choice to the operations handed in, or to
// leaving.
enum SystemMenuId {
    SyncItem = 1,
    InstallItem = 2,
    DropToClassicItem = 3,
    RestoreClassicItem = 4,
    ExitItem = 5
};

const char warningText[] =
    "WARNING!\nThis is potentially hazardous\nfor your GP2X!\n \n"
    "Press L + SELECT to continue,\nor any other button to abort.";

int smaller(int a, int b)
{
    return a < b ? a : b;
}

}  // namespace

MainMenu::MainMenu(SchemeCatalogue* catalogue, const SystemOperations& operations)
    : catalogue(catalogue), operations(operations), selection(0), columns(0), rows(0), count(0)
{
    count = static_cast<int>(catalogue->schemes.size());
    columns = count <= mostColumns ? count : mostColumns;
    // Division in float lets ceil count a partly filled last row: 10 schemes in 4 columns give
    // 2.5, so 3 rows. With no scheme both columns and rows stay 0, and nothing is divided by zero.
    if (columns > 0)
        rows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
}

void MainMenu::selectPrevious()
{
    // Adding count first keeps the left operand from going negative: from 0 of 5 the result is 4 %
    // 5 = 4, whereas -1 % 5 would not give a valid index.
    if (count > 0)
        selection = (selection + count - 1) % count;
}

void MainMenu::selectNext()
{
    if (count > 0)
        selection = (selection + 1) % count;
}

std::string MainMenu::selectedSchemeName() const
{
    if (selection < 0 || selection >= count)
        return "";
    return catalogue->schemes[selection]->displayName();
}

void MainMenu::selectByName(const std::string& name)
{
    // The first scheme with this name wins; an unknown name leaves the selection as it was.
    for (int i = 0; i < count; ++i) {
        if (catalogue->schemes[i]->displayName() == name) {
            selection = i;
            return;
        }
    }
}

void MainMenu::draw(SDL_Surface* screen)
{
    SDL_Surface* background = catalogue->getDefaultImage("background.png");
    ColorMap& colors = catalogue->getDefaultColors();
    if (background)
        blitAt(background, screen, 0, 0);
    else
        boxColor(screen, 0, 0, 320, 240, colorOf(colors, BackgroundColorKey));

    FrameBox box(columns, rows);
    drawFramedBox(screen, box.left, box.top, box.left + box.width, box.top + box.height,
                  colorOf(colors, BoxColorKey), colorOf(colors, BoxBorderKey));
    for (int i = 0; i < count; ++i)
        drawCell(screen, i, box.cellLeft(i % columns), box.cellTop(i / columns));
    if (selection >= 0 && selection < count)
        drawNameLine(screen, box.left, box.width, box.nameBandTop(rows));

    stringColor(screen, versionLeft, versionTop, vaxilVersion, versionColor(colors));
    SDL_Flip(screen);
}

void MainMenu::drawCell(SDL_Surface* screen, int index, int cx, int cy)
{
    if (index == selection) {
        ColorMap& colors = catalogue->getDefaultColors();
        drawFramedBox(screen, cx, cy, cx + cellSize, cy + cellSize,
                      colorOf(colors, SelectionColorKey), colorOf(colors, SelectionBorderKey));
    }
    SDL_Surface* icon = catalogue->schemes[index]->getImage("menuicon.png");
    if (icon)
        blitAt(icon, screen, cx + (cellSize - icon->w) / 2, cy + (cellSize - icon->h) / 2);
}

// The selected name centred over the box's width in the band that starts at bandTop.
void MainMenu::drawNameLine(SDL_Surface* screen, int boxLeft, int boxWidth, int bandTop)
{
    SDL_Surface* name = renderText(catalogue->getMenuFont(), selectedSchemeName(),
                                   colorOf(catalogue->getDefaultColors(), TextColorKey));
    if (!name)
        return;
    blitAt(name, screen, boxLeft + (boxWidth - name->w) / 2,
           bandTop + (nameBandHeight - name->h) / 2);
    SDL_FreeSurface(name);
}

// One wait's directions, each computed from the same starting cell, in the
// order RIGHT, LEFT, DOWN, UP, so that the last one applied decides.
void MainMenu::moveInGrid(Uint32 pressed)
{
    // An empty grid has 0 columns, and the division below would fail.
    if (count == 0)
        return;
    int row = selection / columns;
    int col = selection - rowStart(row);
    int len = rowLength(row);
    if (pressed & Right) {
        acknowledgeButtons(Right);
        // RIGHT at the end of a short row moves to the next column of the row above instead of
        // wrapping. With 10 schemes in 4 columns, cell 9 is row 2, column 1, and goes to 4 + 2 =
        // 6. A full row wraps, 7 to 4, and so does the first row, which has none above it.
        if (row != 0 && col != columns - 1 && col == len - 1) {
            int previous = (row + rows - 1) % rows;
            selection = rowStart(previous) + smaller(rowLength(previous) - 1, col + 1);
        } else {
            selection = rowStart(row) + (col + 1) % len;
        }
    }
    if (pressed & Left) {
        acknowledgeButtons(Left);
        selection = rowStart(row) + (col + len - 1) % len;
    }
    if (pressed & Down) {
        acknowledgeButtons(Down);
        int next = (row + 1) % rows;
        // Columns missing from a shorter row fall back to its last cell: in the same grid, DOWN
        // from 7 (column 3) lands on 8 + min(1, 3) = 9. UP does the same, so 3 also goes to 9.
        selection = rowStart(next) + smaller(rowLength(next) - 1, col);
    }
    if (pressed & Up) {
        acknowledgeButtons(Up);
        int previous = (row + rows - 1) % rows;
        selection = rowStart(previous) + smaller(rowLength(previous) - 1, col);
    }
}

int MainMenu::rowStart(int row) const
{
    return smaller(row * columns, count);
}

int MainMenu::rowLength(int row) const
{
    // Full rows have columns cells and the last one has what remains, 10 - 2 * 4 = 2 in that grid.
    return smaller(count - row * columns, columns);
}

MenuOutcome MainMenu::run()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    for (;;) {
        draw(screen);
        Uint32 pressed = waitButtons(MainMenuWakeButtons);
        // Moving comes before confirming, so a direction and a confirm button in one pressed set
        // open the newly selected scheme.
        moveInGrid(pressed);
        if (pressed & ConfirmButtons) {
            // Acknowledged even when the grid is empty; otherwise the button would stay in the
            // pressed set and come back with every later event.
            acknowledgeButtons(ConfirmButtons);
            // With no scheme there is nothing to open; the menu stays.
            if (count > 0)
                return OpenBrowser;
        }
        if (pressed & Start) {
            // Dropped before the popup opens, so that the START that opened it is no longer
            // reported as pressed.
            forgetButtons(Start);
            if (showSystemMenu())
                return Leave;
        }
        // Tests held rather than pressed: the shoulder that went down first was usually
        // acknowledged below as a single L or R and is no longer in the pressed set. That first
        // step of the selection is not undone.
        if ((inputState.held & ShoulderButtons) == ShoulderButtons) {
            acknowledgeButtons(ShoulderButtons);
            leaveWithShoulders();
            return Leave;
        }
        if (pressed & L) {
            acknowledgeButtons(L);
            selectPrevious();
        }
        if (pressed & R) {
            acknowledgeButtons(R);
            selectNext();
        }
    }
}

void MainMenu::leaveWithShoulders()
{
    // The switch is tried only when a classic shell is present. A failure is shown as a notice,
    // and run() leaves in either case.
    if (operations.classicShellPresent() && !operations.switchToClassicShell())
        showNotice("Could not switch to classic shell");
}

bool MainMenu::showSystemMenu()
{
    PopupMenu menu(catalogue->getPopupFont(), catalogue->getDefaultColors());
    menu.addItem("SYNC", SyncItem);
    // The two sets of items exclude each other: with a classic shell present, leaving goes through
    // the drop to it, and plain EXIT is offered only without one.
    if (operations.classicShellPresent()) {
        menu.addItem("DROP TO CLASSIC SHELL", DropToClassicItem);
        menu.addItem("RESTORE CLASSIC SHELL", RestoreClassicItem);
    } else {
        menu.addItem("INSTALL AS DEFAULT SHELL", InstallItem);
        menu.addItem("EXIT VAXIL", ExitItem);
    }
    switch (menu.run()) {
    case SyncItem:
        sync();
        showNotice("Buffers have been flushed to disk.");
        return false;
    case InstallItem:
        if (confirmWarning())
            showNotice(operations.installAsDefaultShell() ? "Shell has been installed!"
                                               : "The shell could not be installed!");
        return false;
    case DropToClassicItem:
        if (!operations.switchToClassicShell())
            showNotice("Could not switch to classic shell");
        return true;
    case RestoreClassicItem:
        showNotice(operations.restoreClassicShell() ? "Classic shell has been restored!"
                                         : "Classic shell could not be restored!");
        return false;
    case ExitItem:
        return true;
    default:
        return false;
    }
}

bool MainMenu::confirmWarning()
{
    showMessagePopup(catalogue->getPopupFont(), catalogue->getDefaultColors(), warningText);
    for (;;) {
        Uint32 pressed = waitButtons(AnyButton);
        // The whole pressed set must equal L | Select. One of the two alone matches neither test
        // and the loop waits for the other, while L, SELECT and A together miss this test and
        // abort below.
        if (pressed == WarningConfirmButtons) {
            // Clears both buttons while they are still down, so the notice that follows waits for
            // a fresh press.
            forgetButtons(AnyButton);
            return true;
        }
        if (pressed & WarningAbortButtons) {
            forgetButtons(AnyButton);
            return false;
        }
    }
}

void MainMenu::showNotice(const std::string& text)
{
    showMessagePopup(catalogue->getPopupFont(), catalogue->getDefaultColors(), text);
    // Forgotten, not acknowledged: the menu goes on with nothing pressed even
    // if another button goes down while this one is still held.
    forgetButtons(waitButtons(AnyButton));
}
