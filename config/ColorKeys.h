// Every colour key a colour table is asked for: its name, the built-in value drawn
// when the table has none, and how the screens draw it. The screens and
// scheme-check both read this one table.
#ifndef VAXIL_CONFIG_COLORKEYS_H
#define VAXIL_CONFIG_COLORKEYS_H

#include <SDL/SDL.h>

class ColorMap;

// Each key's place in colorKeys.
enum ColorKeyId {
    BackgroundColorKey,
    BoxColorKey,
    BoxBorderKey,
    SelectionColorKey,
    SelectionBorderKey,
    TextColorKey,
    VersionColorKey,
    FilelistTextKey,
    FilelistFocusKey,
    PopupMenuBackgroundKey,
    PopupMenuBorderKey,
    PopupMenuItemBackgroundKey,
    PopupMenuItemBorderKey,
    PopupMenuFocusBackgroundKey,
    PopupMenuFocusBorderKey,
    PopupMenuTextKey,
    PopupBackgroundKey,
    PopupBorderKey,
    PopupTextKey,
    ColorKeyCount
};

struct ColorKey {
    ColorKeyId id;          // its own place in colorKeys
    const char* key;
    Uint32 fallback;        // the built-in value
    bool text;              // drawn as text, which ignores alpha
    bool browser;           // the file browser takes it from its scheme's table
    const char* drawnWith;  // what the screens draw in this colour
};

extern const ColorKey colorKeys[ColorKeyCount];
extern const unsigned int colorKeyCount;

// The entry for key, or null when no screen asks for it.
const ColorKey* findColorKey(const char* key);

// The table's colour for the key, or the key's built-in value.
Uint32 colorOf(const ColorMap& colors, ColorKeyId id);

// The version text's colour: alpha forced opaque, black replaced by 0x9B6242FF.
Uint32 versionColor(const ColorMap& colors);

#endif
