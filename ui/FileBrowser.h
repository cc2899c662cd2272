// The second screen: the files of one scheme in a scrolling list.
#ifndef VAXIL_UI_FILEBROWSER_H
#define VAXIL_UI_FILEBROWSER_H

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "catalogue/FileEntry.h"

class SchemeCatalogue;
class Scheme;

// The screens' answers to the main loop; 3 is not assigned.
enum OutcomeCode { BackToMenu = 0, PreviousScheme = 1, NextScheme = 2, Launch = 4, Resume = 5 };

struct BrowserResult {
    BrowserResult() : code(BackToMenu) {}
    int code;
    FileEntry entry;  // the chosen entry for Launch; empty otherwise
};

class FileBrowser {
public:
    FileBrowser(SchemeCatalogue* catalogue, Scheme* scheme);
    // Frees the pictures this browser loaded into its own entries.
    ~FileBrowser();

    BrowserResult run();
    void draw(SDL_Surface* screen);
    // Focuses index and scrolls by the rule; a negative index counts as one
    // beyond the end, so nothing is focused until UP or DOWN.
    void setFocus(int index);
    FileEntry entryAt(int index) const;
    // The START popup; true when the browser is to return to the main menu.
    bool showBrowserMenu();

    SchemeCatalogue* catalogue;
    Scheme* scheme;
    std::vector<FileEntry> files;
    int focus;
    int scrollOffset;

private:
    int fileCount() const;
    bool focusInList() const;
    void applyScrollRule();
    // UP is a step of -1, DOWN of +1, wrapping; nothing on an empty list.
    void moveFocus(int step);
    // LEFT is a page of -4 rows, RIGHT of +4, stopping at the first or last
    // entry; from beyond the end LEFT goes to the first and RIGHT to the last.
    void movePage(int rows);
    // SELECT: the next entry whose name begins with another byte than the
    // focused one's; the first entry from the last run or from beyond the end.
    void jumpToNextInitial();
    int nextInitialIndex() const;
    // UP, DOWN, LEFT and RIGHT, in this order; UP and DOWN not on the first
    // frame after their press (stepFrames 1), LEFT and RIGHT not on theirs.
    void moveByButtons(Uint32 pressed, int stepFrames, int pageFrames);
    // The scheme's image, else the shared one named "default" + name.
    SDL_Surface* schemeImage(const std::string& name);
    void drawRow(SDL_Surface* screen, int index, SDL_Surface* fileIcon);
    bool actOnButtons(Uint32 pressed, BrowserResult& result);

    FileBrowser(const FileBrowser&);
    FileBrowser& operator=(const FileBrowser&);
};

#endif
