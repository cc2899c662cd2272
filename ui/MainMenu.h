// The first screen: one cell per scheme in a grid, and the system menu.
#ifndef VAXIL_UI_MAINMENU_H
#define VAXIL_UI_MAINMENU_H

#include <string>

#include <SDL/SDL.h>

class SchemeCatalogue;

enum MenuOutcome { OpenBrowser = 0, Leave = 1 };

// What the system menu does to the console's menu files, handed in by whoever
// builds the menu; each operation but the first returns whether it succeeded.
struct SystemOperations {
    bool (*classicShellPresent)();
    bool (*switchToClassicShell)();
    bool (*restoreClassicShell)();
    bool (*installAsDefaultShell)();
};

class MainMenu {
public:
    MainMenu(SchemeCatalogue* catalogue, const SystemOperations& operations);

    MenuOutcome run();
    void draw(SDL_Surface* screen);
    void selectPrevious();
    void selectNext();
    std::string selectedSchemeName() const;
    void selectByName(const std::string& name);
    // The START popup; true when the shell is to be left.
    bool showSystemMenu();

    SchemeCatalogue* catalogue;
    SystemOperations operations;
    int selection;
    int columns;
    int rows;
    int count;

private:
    // One scheme's cell whose top left corner is (cx, cy).
    void drawCell(SDL_Surface* screen, int index, int cx, int cy);
    void drawNameLine(SDL_Surface* screen, int boxLeft, int boxWidth, int bandTop);
    // The grid moves of one wait's pressed set.
    void moveInGrid(Uint32 pressed);
    int rowStart(int row) const;
    int rowLength(int row) const;
    // L + R: hands over to the classic shell when there is one.
    void leaveWithShoulders();
    // The warning before installing; true when L + SELECT confirmed it.
    bool confirmWarning();
    // A notice, then any button, which is forgotten.
    void showNotice(const std::string& text);
};

#endif
