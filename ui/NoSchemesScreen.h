// What the shell shows when the catalogue holds no scheme at all.
#ifndef VAXIL_UI_NOSCHEMESSCREEN_H
#define VAXIL_UI_NOSCHEMESSCREEN_H

#include <string>
#include <vector>

#include "catalogue/SchemeCatalogue.h"

// Tells the user that no scheme was found in schemesPath or, when schemes were found
// there and all left out, names each with the application it needs; in the built-in
// 8x8 font (the shared fonts may be missing too). Waits for any button.
void showNoSchemesScreen(const std::string& schemesPath, const std::vector<LeftOutScheme>& leftOut);

#endif
