// Every colour key a colour table is asked for, with the fallback its screen passes.
#ifndef VAXIL_CONFIG_COLOURKEYS_H
#define VAXIL_CONFIG_COLOURKEYS_H

#include <SDL/SDL.h>

struct ColourKey {
    const char* key;
    Uint32 fallback;
    const char* drawnWith;  // what the screens draw in this colour
};

extern const ColourKey colourKeys[];
extern const unsigned int colourKeyCount;

// The entry for key, or null when no screen asks for it.
const ColourKey* findColourKey(const char* key);

#endif
