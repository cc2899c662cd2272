// Notices in a framed box, and the full-screen scrollable text view.
#ifndef VAXIL_UI_MESSAGEPOPUP_H
#define VAXIL_UI_MESSAGEPOPUP_H

#include <cstddef>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

class ColorMap;

// Every line feed ends a line; the rest after the last one is the last line.
std::vector<std::string> splitLines(const std::string& text);

// Draws the notice over the screen, flips, and returns without waiting.
void showMessagePopup(TTF_Font* font, const ColorMap& colors, std::string text);

// Shows the text until a closing button; that button is left pressed and unacknowledged.
void showTextView(const std::string& text);

// The text view's page: white 8x8 text on black, laid out on a canvas of
// 8 * longest line + 6 by 10 * lines + 6 pixels (3-pixel margins, 10-pixel
// line pitch). Only the part of the canvas on the screen is ever drawn, so a
// text of any size opens at once.
class TextView {
public:
    // The text is not copied: it must outlive the view.
    explicit TextView(const std::string& text);

    long canvasWidth() const;
    long canvasHeight() const;
    // One pixel per held direction group, then clamped to the canvas.
    void scroll(Uint32 pressed);
    // Clamped: never past the canvas's far edge, never below 0.
    void scrollTo(long x, long y);
    // Paints the whole screen (whatever its clip rectangle was) without flipping.
    void draw(SDL_Surface* screen) const;

    long scrollX;
    long scrollY;

private:
    void drawLine(SDL_Surface* screen, std::size_t line) const;

    const std::string& text;
    std::vector<std::size_t> lineStarts;  // one past the end: text.size() + 1
    std::size_t longestLine;

    TextView(const TextView&);
    TextView& operator=(const TextView&);
};

#endif
