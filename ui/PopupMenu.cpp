// The small modal menu that START opens, over a frozen copy of the screen.
#include "ui/PopupMenu.h"

#include <cstdio>

#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "config/ImageCache.h"
#include "ui/Drawing.h"
#include "ui/Input.h"

// Runs a modal menu: addItem renders each label once and adds up the sizes, run loops over drawing
// and waiting for buttons, and draw lays the boxes out from those sums. Items should be added
// before run, which takes the item count once at its start. The colour map is held by reference
// and must outlive the menu. The focus index is kept between runs, so a reopened menu starts where
// it was left.
PopupMenu::PopupMenu(TTF_Font* menuFont, const ColorMap& menuColors)
    : font(menuFont), colors(menuColors), savedScreen(0), maxItemWidth(0), totalItemHeight(0),
      itemIndex(0)
{
    std::printf("ItemIndex is now %x\n", itemIndex);
}

PopupMenu::~PopupMenu()
{
    // Copies of a PopupItem share one surface, so images are freed here and not by the item.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].image)
            SDL_FreeSurface(items[i].image);
    }
    if (savedScreen)
        SDL_FreeSurface(savedScreen);
}

void PopupMenu::addItem(const std::string& label, int id)
{
    PopupItem item;
    item.label = label;
    item.id = id;
    item.image = renderText(font, label, colorOf(colors, PopupMenuTextKey));
    if (item.image) {
        if (item.image->w > maxItemWidth)
            maxItemWidth = item.image->w;
        totalItemHeight += item.image->h;
    }
    // An item whose label failed to render is still added; it can be chosen and takes a box 20
    // pixels high.
    items.push_back(item);
}

int PopupMenu::run()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (savedScreen)
        SDL_FreeSurface(savedScreen);
    // Taken before the first draw, so the copy holds no popup.
    savedScreen = createSurface(320, 240);
    SDL_BlitSurface(screen, 0, savedScreen, 0);
    int count = static_cast<int>(items.size());
    for (;;) {
        draw(screen);
        SDL_Flip(screen);
        Uint32 pressed = waitButtons(PopupMenuWakeButtons);
        // Closing buttons are forgotten so the screen below does not act on them too.
        if (pressed & PopupMenuCancelButtons) {
            forgetButtons(PopupMenuCancelButtons);
            return 0;
        }
        // Cancel was tested first, so it wins when both arrive together.
        if (pressed & ConfirmButtons) {
            // An empty menu gives 0, the same as cancelling.
            int result = itemIndex < count ? items[itemIndex].id : 0;
            forgetButtons(ConfirmButtons);
            return result;
        }
        if (pressed & Down) {
            acknowledgeButtons(Down);
            if (count > 0)
                itemIndex = (itemIndex + 1) % count;
        }
        if (pressed & Up) {
            acknowledgeButtons(Up);
            // Adding count keeps the remainder from going negative: with 3 items, 0 goes to 2.
            if (count > 0)
                itemIndex = (itemIndex + count - 1) % count;
        }
        // Both shoulder buttons must be down together; one alone just redraws.
        if ((pressed & ShoulderButtons) == ShoulderButtons) {
            forgetButtons(ShoulderButtons);
            return 0;
        }
    }
}

void PopupMenu::draw(SDL_Surface* screen)
{
    blitAt(savedScreen, screen, 0, 0);
    int count = static_cast<int>(items.size());
    int width = maxItemWidth + 30;
    // Two labels 12 high give 24 + 50 + 5 = 79: boxes of 32 with gaps of 5 around and between
    // them.
    int height = totalItemHeight + 25 * count + 5;
    int x0 = (320 - width) / 2;
    int y0 = (240 - height) / 2;
    drawFramedBox(screen, x0, y0, x0 + width, y0 + height,
                  colorOf(colors, PopupMenuBackgroundKey),
                  colorOf(colors, PopupMenuBorderKey));
    int y = y0 + 5;
    for (int i = 0; i < count; ++i) {
        SDL_Surface* image = items[i].image;
        int h = image ? image->h : 0;
        int w = image ? image->w : 0;
        bool focused = i == itemIndex;
        drawFramedBox(screen, x0 + 5, y, x0 + 5 + (width - 10), y + h + 20,
                      focused ? colorOf(colors, PopupMenuFocusBackgroundKey)
                              : colorOf(colors, PopupMenuItemBackgroundKey),
                      focused ? colorOf(colors, PopupMenuFocusBorderKey)
                              : colorOf(colors, PopupMenuItemBorderKey));
        blitAt(image, screen, x0 + 5 + ((width - 10) - w) / 2, y + 10);
        y += h + 25;
    }
}
