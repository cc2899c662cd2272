// Notices in a framed box, and the full-screen scrollable text view.
#ifndef VAXIL_UI_MESSAGEPOPUP_H
#define VAXIL_UI_MESSAGEPOPUP_H

#include <string>
#include <vector>

#include <SDL/SDL_ttf.h>

class ColorMap;

// Every line feed ends a line; the rest after the last one is the last line.
std::vector<std::string> splitLines(const std::string& text);

// Draws the notice over the screen, flips, and returns without waiting.
void showMessagePopup(TTF_Font* font, const ColorMap& colors, std::string text);

// Shows the text until a closing button; that button is left pressed and unacknowledged.
void showTextView(const std::string& text);

#endif
