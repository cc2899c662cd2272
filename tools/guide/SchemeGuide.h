// The scheme authors' guide: where the file browser and the main menu draw,
// as templates to draw backgrounds on and as one labelled picture.
#ifndef VAXIL_TOOLS_SCHEMEGUIDE_H
#define VAXIL_TOOLS_SCHEMEGUIDE_H

#include <string>

#include <SDL/SDL.h>

// The file names drawSchemeGuide writes into its directory.
extern const char browserTemplateFile[];
extern const char menuTemplateFile[];
extern const char geometryPictureFile[];

// The 320x240 templates. Where the screen draws they may hold any colour but the two
// that mark the background image's own areas (0xRRGGBBAA). Null when SDL fails.
SDL_Surface* browserTemplate();
SDL_Surface* menuTemplate();
const Uint32 backgroundOnlyColor = 0x2A3342FF;
const Uint32 titleStripColor = 0x6B4E1CFF;

// Writes the two 320x240 templates and the labelled picture into directory
// (made when missing); false when one cannot be made or written.
bool drawSchemeGuide(const std::string& directory);

#endif
