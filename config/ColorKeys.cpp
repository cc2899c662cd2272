// Every colour key a colour table is asked for, with its built-in value.
#include "config/ColorKeys.h"

#include <cstring>

#include "config/ColorMap.h"

// Holds the table of colour keys and looks colours up through it. findColorKey searches by text,
// whereas colorOf uses the id directly as the index, so the rows must stand in the order of the
// enumeration. versionColor builds on colorOf and adjusts what it returns.
const ColorKey colorKeys[ColorKeyCount] = {
    { BackgroundColorKey, "background_color", 0x000000FF, false, true,
      "the whole screen when there is no background image" },
    { BoxColorKey, "box_color", 0, false, false, "the main menu's box of scheme icons" },
    { BoxBorderKey, "box_border", 0, false, false, "the outline of that box" },
    { SelectionColorKey, "selection_color", 0, false, false, "the selected scheme's cell" },
    { SelectionBorderKey, "selection_border", 0, false, false, "the outline of that cell" },
    { TextColorKey, "text_color", 0, true, false, "the selected scheme's name" },
    { VersionColorKey, "version_color", 0, true, false, "the version text, alpha forced opaque" },
    { FilelistTextKey, "filelist_text", 0, true, true, "the file names that are not focused" },
    { FilelistFocusKey, "filelist_focus", 0xFF000000, true, true, "the focused file name" },
    { PopupMenuBackgroundKey, "popupmenu_background", 0x000000AA, false, false,
      "the popup menu's frame" },
    { PopupMenuBorderKey, "popupmenu_border", 0x000000FF, false, false,
      "the outline of that frame" },
    { PopupMenuItemBackgroundKey, "popupmenu_item_background", 0x00000044, false, false,
      "each popup menu item not focused" },
    { PopupMenuItemBorderKey, "popupmenu_item_border", 0x000000FF, false, false,
      "the outline of each item not focused" },
    { PopupMenuFocusBackgroundKey, "popupmenu_focus_background", 0xFF0000AA, false, false,
      "the focused popup menu item" },
    { PopupMenuFocusBorderKey, "popupmenu_focus_border", 0xFF0000FF, false, false,
      "the outline of the focused item" },
    { PopupMenuTextKey, "popupmenu_text", 0xFFFF0000, true, false, "the popup menu's labels" },
    { PopupBackgroundKey, "popup_background", 0x000000AA, false, false,
      "the message popup's box" },
    { PopupBorderKey, "popup_border", 0x000000FF, false, false, "the outline of that box" },
    { PopupTextKey, "popup_text", 0xFFFFFF00, true, false, "the message lines" }
};

const unsigned int colorKeyCount = ColorKeyCount;

const ColorKey* findColorKey(const char* key)
{
    for (unsigned int i = 0; i < colorKeyCount; ++i) {
        // key must not be null, since strcmp reads it; an unknown key runs the loop to its end and
        // gives null.
        if (std::strcmp(colorKeys[i].key, key) == 0)
            return &colorKeys[i];
    }
    return 0;
}

Uint32 colorOf(const ColorMap& colors, ColorKeyId id)
{
    // The id is not range-checked, so it has to be below ColorKeyCount. The row's fallback goes
    // along for a key the colour table lacks.
    return colors.get(colorKeys[id].key, colorKeys[id].fallback);
}

Uint32 versionColor(const ColorMap& colors)
{
    // Alpha is the lowest byte, so 0x12345600 becomes 0x123456FF.
    const Uint32 color = colorOf(colors, VersionColorKey) | 0xFF;
    // Black with any alpha has become 0x000000FF by now, and so has the built-in 0; for all of
    // these 0x9B6242FF is returned instead, so the version text is never black.
    return color == 0x000000FF ? 0x9B6242FF : color;
}
