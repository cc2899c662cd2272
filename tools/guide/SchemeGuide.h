// The scheme authors' guide: where the file browser and the main menu draw,
// as templates to draw backgrounds on and as one labelled picture.
#ifndef VAXIL_TOOLS_SCHEMEGUIDE_H
#define VAXIL_TOOLS_SCHEMEGUIDE_H

#include <string>

// The file names drawSchemeGuide writes into its directory.
extern const char browserTemplateFile[];
extern const char menuTemplateFile[];
extern const char geometryPictureFile[];

// Writes the two 320x240 templates and the labelled picture into directory
// (made when missing); false when one cannot be made or written.
bool drawSchemeGuide(const std::string& directory);

#endif
