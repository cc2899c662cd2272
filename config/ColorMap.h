// Colour tables: dictionary values read as 0xRRGGBBAA; the last occurrence wins.
#ifndef VAXIL_CONFIG_COLORMAP_H
#define VAXIL_CONFIG_COLORMAP_H

#include <map>
#include <string>

#include <SDL/SDL.h>

#include "config/Dictionary.h"

class ColorMap : public Dictionary {
public:
    virtual void addEntry(const std::string& key, const std::string& value);
    // The stored colour, or fallback when the key is absent or its colour is 0.
    Uint32 get(const std::string& key, Uint32 fallback) const;

    std::map<std::string, Uint32> colours;
};

// Reads a colour text the way "%2x%2x%2x%2x" does; what is not read is 0.
Uint32 parseColor(const std::string& text);

// The red, green and blue of a colour, for TrueType text.
SDL_Color textColor(Uint32 color);

#endif
