// The small modal menu that START opens, over a frozen copy of the screen.
#ifndef VAXIL_UI_POPUPMENU_H
#define VAXIL_UI_POPUPMENU_H

#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

class ColorMap;

struct PopupItem {
    std::string label;
    int id;               // returned when chosen; 0 means cancelled
    SDL_Surface* image;   // the label rendered once, owned
};

class PopupMenu {
public:
    PopupMenu(TTF_Font* font, const ColorMap& colors);
    ~PopupMenu();

    void addItem(const std::string& label, int id);
    // The chosen item's id, or 0 when cancelled.
    int run();
    // The saved screen and the popup, without flipping.
    void draw(SDL_Surface* screen);

    std::vector<PopupItem> items;
    TTF_Font* font;
    const ColorMap& colors;
    SDL_Surface* savedScreen;
    int maxItemWidth;
    int totalItemHeight;
    int itemIndex;

private:
    PopupMenu(const PopupMenu&);
    PopupMenu& operator=(const PopupMenu&);
};

#endif
