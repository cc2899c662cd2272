// The second screen: the files of one scheme in a scrolling list.
#ifndef VAXIL_UI_FILEBROWSER_H
#define VAXIL_UI_FILEBROWSER_H

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "catalogue/FileEntry.h"

class EntryList;
class SchemeCatalogue;
class Scheme;
struct ListEntry;

// Saves a changed list on the card; true when it is there. Handed in by the shell.
typedef bool (*ListWriter)(const EntryList& list);

// The screens' answers to the main loop; 3 is not assigned.
enum OutcomeCode { BackToMenu = 0, PreviousScheme = 1, NextScheme = 2, Launch = 4, Resume = 5 };

struct BrowserResult {
    BrowserResult() : code(BackToMenu), scheme(0) {}
    int code;
    FileEntry entry;  // the chosen entry for Launch; empty otherwise
    Scheme* scheme;   // for Launch, the scheme that starts it: the entry's own in a list
};

class FileBrowser {
public:
    // A list scheme shows its list's entries; writeList saves the favourites, which
    // cannot be changed without it.
    FileBrowser(SchemeCatalogue* catalogue, Scheme* scheme, ListWriter writeList = 0);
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
    EntryList* list;              // the list shown, or null for the card's files
    std::vector<Scheme*> owners;  // in a list, each entry's own scheme
    ListWriter writeList;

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
    SDL_Surface* schemeImage(Scheme* owner, const std::string& name);
    // The scheme that starts the entry at index, and whose file icon it has.
    Scheme* ownerOf(int index) const;
    ListEntry listEntryAt(int index) const;
    void drawRow(SDL_Surface* screen, int index, SDL_Surface* fileIcon);
    // Adds the focused entry to the favourites or removes it, and saves them; they stay
    // as they were, with a notice, when they cannot be saved.
    void toggleFavourite();
    void removeRow(int index);
    bool actOnButtons(Uint32 pressed, BrowserResult& result);

    FileBrowser(const FileBrowser&);
    FileBrowser& operator=(const FileBrowser&);
};

#endif
