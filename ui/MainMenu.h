// The first screen: one cell per scheme in a grid, and the system menu.
#ifndef VAXIL_UI_MAINMENU_H
#define VAXIL_UI_MAINMENU_H

#include <string>

#include <SDL/SDL.h>

class SchemeCatalogue;

enum MenuOutcome { OpenBrowser = 0, Leave = 1 };

class MainMenu {
public:
    explicit MainMenu(SchemeCatalogue* catalogue);

    MenuOutcome run();
    void draw(SDL_Surface* screen);
    void selectPrevious();
    void selectNext();
    std::string selectedSchemeName() const;
    void selectByName(const std::string& name);
    // The START popup; true when the shell is to be left.
    bool showSystemMenu();

    SchemeCatalogue* catalogue;
    int selection;
    int columns;
    int rows;
    int count;
};

#endif
