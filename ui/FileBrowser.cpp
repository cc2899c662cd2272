// The second screen: one scheme's files in a scrolling list with auto-repeat,
// page moves and jumps by initial.
#include "ui/FileBrowser.h"

#include <unistd.h>

#include <SDL/SDL_gfxPrimitives.h>

#include "catalogue/SchemeCatalogue.h"
#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "config/ImageCache.h"
#include "ui/Drawing.h"
#include "ui/Input.h"
#include "ui/MessagePopup.h"
#include "ui/PopupMenu.h"
#include "ui/ScreenLayout.h"

namespace {

using namespace BrowserLayout;

const std::string::size_type longestName = 30;
const std::string::size_type shortenedLength = 27;

enum BrowserMenuId { SyncItem = 1, ReturnItem = 2 };

int smaller(int a, int b)
{
    return a < b ? a : b;
}

int larger(int a, int b)
{
    return a > b ? a : b;
}

// Frames the buttons have been held, counted no further than 2: only 1 matters.
void countHeldFrames(int& frames, Uint32 buttons)
{
    if (inputState.held & buttons)
        frames = smaller(frames + 1, 2);
    else
        frames = 0;
}

std::string shownName(const std::string& name)
{
    if (name.size() <= longestName)
        return name;
    return name.substr(0, shortenedLength) + "...";
}

}  // namespace

FileBrowser::FileBrowser(SchemeCatalogue* catalogue, Scheme* scheme)
    : catalogue(catalogue), scheme(scheme), focus(0), scrollOffset(0)
{
    scheme->filterFiles(catalogue->getCardFiles(), files);
    // The pictures of these copies are this browser's own, loaded as rows show.
    for (std::vector<FileEntry>::size_type i = 0; i < files.size(); ++i)
        files[i].icon = 0;
}

FileBrowser::~FileBrowser()
{
    for (std::vector<FileEntry>::size_type i = 0; i < files.size(); ++i) {
        if (files[i].icon)
            SDL_FreeSurface(files[i].icon);
    }
}

int FileBrowser::fileCount() const
{
    return static_cast<int>(files.size());
}

bool FileBrowser::focusInList() const
{
    return focus >= 0 && focus < fileCount();
}

void FileBrowser::setFocus(int index)
{
    focus = index < 0 ? fileCount() : index;
    applyScrollRule();
}

// Keeps the focused row's top edge between y 70 and y 167. An index
// rowsAboveLowestFocus or more beyond the end shows no row wherever it lies, so
// larger ones are treated as that one, which keeps 34 * index within an int.
void FileBrowser::applyScrollRule()
{
    int limit = fileCount() + rowsAboveLowestFocus;
    int top = rowHeight * smaller(focus, limit);
    scrollOffset = larger(scrollOffset, top - lowestFocusTop);
    scrollOffset = smaller(scrollOffset, top);
}

// The remainder first, so an index beyond the end cannot overflow.
void FileBrowser::moveFocus(int step)
{
    int count = fileCount();
    if (count == 0)
        return;
    focus = (focus % count + count + step) % count;
    applyScrollRule();
}

void FileBrowser::movePage(int rows)
{
    int count = fileCount();
    if (count == 0)
        return;
    if (!focusInList())
        setFocus(rows < 0 ? 0 : count - 1);
    else
        setFocus(larger(0, smaller(focus + rows, count - 1)));
}

void FileBrowser::jumpToNextInitial()
{
    if (fileCount() > 0)
        setFocus(nextInitialIndex());
}

// A walk over the rest of the focused run, not a search that would rely on the
// list's order: at most one pass per press, 7 instructions an entry.
int FileBrowser::nextInitialIndex() const
{
    if (!focusInList())
        return 0;
    char initial = files[focus].name.c_str()[0];
    for (int i = focus + 1; i < fileCount(); ++i) {
        if (files[i].name.c_str()[0] != initial)
            return i;
    }
    return 0;
}

void FileBrowser::moveByButtons(Uint32 pressed, int stepFrames, int pageFrames)
{
    if (stepFrames != 1) {
        if (pressed & Up)
            moveFocus(-1);
        if (pressed & Down)
            moveFocus(1);
    }
    if (pageFrames != 1) {
        if (pressed & Left)
            movePage(-visibleRows);
        if (pressed & Right)
            movePage(visibleRows);
    }
}

FileEntry FileBrowser::entryAt(int index) const
{
    return files[index];
}

SDL_Surface* FileBrowser::schemeImage(const std::string& name)
{
    SDL_Surface* image = scheme->getImage(name);
    if (!image)
        image = catalogue->getDefaultImage("default" + name);
    return image;
}

void FileBrowser::draw(SDL_Surface* screen)
{
    SDL_Surface* background = schemeImage("background.png");
    if (background)
        blitAt(background, screen, 0, 0);
    else
        boxColor(screen, 0, 0, 320, 240, colorOf(scheme->getColors(), BackgroundColorKey));

    SDL_Surface* fileIcon = schemeImage("fileicon.png");
    SDL_Surface* upArrow = schemeImage("uparrow.png");
    SDL_Surface* downArrow = schemeImage("downarrow.png");

    SDL_Rect listArea = { listLeft, listTop, listWidth, listHeight };
    SDL_SetClipRect(screen, &listArea);
    int first = scrollOffset / rowHeight;
    int stop = smaller(first + visibleRows, fileCount());
    for (int i = first; i < stop; ++i)
        drawRow(screen, i, fileIcon);
    if (upArrow && scrollOffset > 0)
        blitAt(upArrow, screen, markerRight - upArrow->w, upMarkerTop);
    if (downArrow && scrollOffset < rowHeight * fileCount() - lowestFocusBottom)
        blitAt(downArrow, screen, markerRight - downArrow->w, downMarkerBottom - downArrow->h);
    SDL_SetClipRect(screen, 0);
    SDL_Flip(screen);
}

void FileBrowser::drawRow(SDL_Surface* screen, int index, SDL_Surface* fileIcon)
{
    FileEntry& entry = files[index];
    int y = listTop + rowHeight * index - scrollOffset;
    SDL_Surface* icon = fileIcon;
    if (!entry.iconPath.empty()) {
        if (!entry.icon)
            entry.icon = loadImage(entry.iconPath);
        icon = entry.icon;
    }
    if (icon)
        blitAt(icon, screen, iconLeft + (iconSquare - icon->w) / 2, y + (iconSquare - icon->h) / 2);

    ColorMap& colors = scheme->getColors();
    Uint32 color = index == focus ? colorOf(colors, FilelistFocusKey)
                                   : colorOf(colors, FilelistTextKey);
    SDL_Surface* text = renderText(catalogue->getFilesFont(), shownName(entry.name), color);
    if (text) {
        blitAt(text, screen, nameLeft, y + (iconSquare - text->h) / 2);
        SDL_FreeSurface(text);
    }
}

BrowserResult FileBrowser::run()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    BrowserResult result;
    int stepFrames = 0;
    int pageFrames = 0;
    for (;;) {
        draw(screen);
        // UP, DOWN, LEFT and RIGHT are never acknowledged: they step on the
        // frame of their down event, skip the next frame, then step on every
        // frame held. UP and DOWN count their frames apart from LEFT and RIGHT,
        // so a page held before a step cannot make it skip its pause.
        if (inputState.held & BrowserRepeatButtons)
            usleep(10000);
        countHeldFrames(stepFrames, BrowserStepButtons);
        countHeldFrames(pageFrames, BrowserPageButtons);
        Uint32 pressed = pollButtons();
        moveByButtons(pressed, stepFrames, pageFrames);
        if (pressed & Select) {
            acknowledgeButtons(Select);
            jumpToNextInitial();
        }
        if (actOnButtons(pressed, result))
            return result;
    }
}

// The buttons that end the browser; true when result is to be returned.
bool FileBrowser::actOnButtons(Uint32 pressed, BrowserResult& result)
{
    if (pressed & ConfirmButtons) {
        acknowledgeButtons(ConfirmButtons);
        if (focusInList()) {
            // Font before colours, as in showBrowserMenu.
            TTF_Font* font = catalogue->getPopupFont();
            showMessagePopup(font, catalogue->getDefaultColors(), "Starting...");
            result.code = Launch;
            result.entry = entryAt(focus);
            return true;
        }
    }
    if (pressed & BrowserBackButtons) {
        acknowledgeButtons(BrowserBackButtons);
        return true;
    }
    if ((inputState.held & ShoulderButtons) == ShoulderButtons) {
        forgetButtons(ShoulderButtons);
        return true;
    }
    if (pressed & L) {
        acknowledgeButtons(L);
        result.code = PreviousScheme;
        return true;
    }
    if (pressed & R) {
        acknowledgeButtons(R);
        result.code = NextScheme;
        return true;
    }
    if (pressed & Start) {
        forgetButtons(Start);
        return showBrowserMenu();
    }
    return false;
}

bool FileBrowser::showBrowserMenu()
{
    // The font is opened before the shared colours are read, whatever order the
    // compiler gives to the arguments of one call.
    TTF_Font* font = catalogue->getPopupFont();
    PopupMenu menu(font, catalogue->getDefaultColors());
    menu.addItem("SYNC", SyncItem);
    menu.addItem("RETURN TO MAIN MENU", ReturnItem);
    int chosen = menu.run();
    if (chosen == SyncItem) {
        sync();
        showMessagePopup(font, catalogue->getDefaultColors(), "Buffers have been flushed to disk.");
        // Forgotten, not acknowledged: a dismissing A or B still held would
        // otherwise start the focused file on the next poll.
        forgetButtons(waitButtons(AnyButton));
    }
    return chosen == ReturnItem;
}
