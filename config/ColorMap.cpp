// Colour tables and the colour rules the screens share.
#include "config/ColorMap.h"

#include <cstdio>

void ColorMap::addEntry(const std::string& key, const std::string& value)
{
    colours[key] = parseColor(value);
}

Uint32 ColorMap::get(const std::string& key, Uint32 fallback) const
{
    std::map<std::string, Uint32>::const_iterator found = colours.find(key);
    if (found == colours.end() || found->second == 0)
        return fallback;
    return found->second;
}

Uint32 parseColor(const std::string& text)
{
    unsigned int red = 0;
    unsigned int green = 0;
    unsigned int blue = 0;
    unsigned int alpha = 0;
    std::sscanf(text.c_str(), "%2x%2x%2x%2x", &red, &green, &blue, &alpha);
    // A signed group such as "-1" reads as a huge number; keeping its low byte
    // stops it from spilling into the other channels.
    return (red & 0xFF) << 24 | (green & 0xFF) << 16 | (blue & 0xFF) << 8 | (alpha & 0xFF);
}

SDL_Color textColor(Uint32 color)
{
    SDL_Color result;
    result.r = (color >> 24) & 0xFF;
    result.g = (color >> 16) & 0xFF;
    result.b = (color >> 8) & 0xFF;
    result.unused = 0;
    return result;
}
