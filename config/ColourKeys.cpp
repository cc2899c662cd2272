// Every colour key a colour table is asked for, with the fallback its screen passes.
#include "config/ColourKeys.h"

#include <cstring>

// Pairs each colour key with a built-in value and a note on its use, and finds an entry by name
// with a linear scan. The values are laid out as 0xRRGGBBAA, so 0xFF000000 is red with alpha 0; it
// still shows as text because textColor drops the alpha byte.
const ColourKey colourKeys[] = {
    { "background_color", 0x000000FF, "the whole screen when there is no background image" },
    { "box_color", 0, "the main menu's box of scheme icons" },
    { "box_border", 0, "the outline of that box" },
    { "selection_color", 0, "the selected scheme's cell" },
    { "selection_border", 0, "the outline of that cell" },
    { "text_color", 0, "the selected scheme's name" },
    { "version_color", 0, "the version text, alpha forced opaque" },
    { "filelist_text", 0, "the file names that are not focused" },
    { "filelist_focus", 0xFF000000, "the focused file name" },
    { "popupmenu_background", 0x000000AA, "the popup menu's frame" },
    { "popupmenu_border", 0x000000FF, "the outline of that frame" },
    { "popupmenu_item_background", 0x00000044, "each popup menu item not focused" },
    { "popupmenu_item_border", 0x000000FF, "the outline of each item not focused" },
    { "popupmenu_focus_background", 0xFF0000AA, "the focused popup menu item" },
    { "popupmenu_focus_border", 0xFF0000FF, "the outline of the focused item" },
    { "popupmenu_text", 0xFFFF0000, "the popup menu's labels" },
    { "popup_background", 0x000000AA, "the message popup's box" },
    { "popup_border", 0x000000FF, "the outline of that box" },
    { "popup_text", 0xFFFFFF00, "the message lines" }
};

// Taken from the initialiser, so a new row is counted by itself. It has to be computed here, since
// the header declares the array without a size.
const unsigned int colourKeyCount = sizeof colourKeys / sizeof colourKeys[0];

const ColourKey* findColourKey(const char* key)
{
    for (unsigned int i = 0; i < colourKeyCount; ++i) {
        // The match is exact and case-sensitive, and key must not be null.
        if (std::strcmp(colourKeys[i].key, key) == 0)
            return &colourKeys[i];
    }
    return 0;
}
