// The images of the shipped scheme set, drawn by the project itself.
#ifndef VAXIL_TOOLS_SCHEMEART_H
#define VAXIL_TOOLS_SCHEMEART_H

#include <string>

// Writes every image of the shipped set below schemesTree ("_" and each sample
// scheme's directory, made when missing); false when one cannot be made or written.
bool drawSchemeArt(const std::string& schemesTree);

#endif
