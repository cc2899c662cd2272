// The one model object: the schemes, the card's files and the shared resources.
#ifndef VAXIL_CATALOGUE_SCHEMECATALOGUE_H
#define VAXIL_CATALOGUE_SCHEMECATALOGUE_H

#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "catalogue/CardFiles.h"
#include "catalogue/Scheme.h"
#include "config/ColorMap.h"
#include "config/ImageCache.h"

// A scheme the catalogue leaves out: no path on the card ends with its application.
struct LeftOutScheme {
    std::string name;         // its display name
    std::string application;  // the "application" value of its scheme.txt
};

class SchemeCatalogue {
public:
    // Loads the schemes below executableDirectory, with the card at /mnt/sd.
    SchemeCatalogue();
    // The same with the card at another place.
    explicit SchemeCatalogue(const std::string& cardRoot);
    ~SchemeCatalogue();

    // The card's files sorted by name; the card is walked while the list is empty.
    CardFiles& getCardFiles();
    // The first scheme whose display name equals text, or null.
    Scheme* findScheme(const std::string& text);

    SDL_Surface* getDefaultImage(const std::string& name);
    // Open the font on first use; raise the fatal error when it cannot be opened.
    TTF_Font* getMenuFont();
    TTF_Font* getFilesFont();
    TTF_Font* getPopupFont();
    ColorMap& getDefaultColors();

    std::vector<Scheme*> schemes;
    ImageCache defaultImages;
    TTF_Font* menuFont;
    TTF_Font* filesFont;
    TTF_Font* popupFont;
    ColorMap defaultColors;
    bool defaultColorsLoaded;
    CardFiles cardFiles;
    std::string cardRoot;
    // In listing order, for the notice shown when no scheme is left.
    std::vector<LeftOutScheme> leftOut;

private:
    SchemeCatalogue(const SchemeCatalogue&);
    SchemeCatalogue& operator=(const SchemeCatalogue&);
    void loadSchemes();
};

#endif
