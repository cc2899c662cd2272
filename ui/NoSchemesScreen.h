// What the shell shows when the catalogue holds no scheme at all.
#ifndef VAXIL_UI_NOSCHEMESSCREEN_H
#define VAXIL_UI_NOSCHEMESSCREEN_H

#include <string>

// Tells the user that no scheme was found in schemesPath, in the built-in
// 8x8 font (the shared fonts may be missing too), and waits for any button.
void showNoSchemesScreen(const std::string& schemesPath);

#endif
