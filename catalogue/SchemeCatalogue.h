// The one model object: the schemes, the card's files and the shared resources.
#ifndef VAXIL_CATALOGUE_SCHEMECATALOGUE_H
#define VAXIL_CATALOGUE_SCHEMECATALOGUE_H

#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "catalogue/CardFiles.h"
#include "catalogue/EntryList.h"
#include "catalogue/Scheme.h"
#include "config/ColorMap.h"
#include "config/ImageCache.h"

// A list entry that can be shown: where its file lies in the card list, and its scheme.
struct ListedFile {
    size_t position;
    Scheme* owner;
};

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
    // The scheme of that folder that lists card files (not a list scheme), or null.
    Scheme* findSchemeByDirectory(const std::string& directory);
    // The list that scheme shows, or null when it is no list scheme.
    EntryList* listShownBy(const Scheme* scheme);
    // The list's entries that can be shown: those whose file is on the card and whose
    // scheme is in the catalogue, each with that scheme, in the list's order (favourites
    // in card order, each once).
    void findListed(const EntryList& list, std::vector<ListedFile>& listed);
    // The same as the card's entries, no picture loaded.
    void listedFiles(const EntryList& list, std::vector<FileEntry>& files,
                     std::vector<Scheme*>& owners);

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
    // Read when the catalogue is built; without a list scheme of its kind a list stays empty.
    EntryList recent;
    EntryList favourites;
    // In listing order, for the notice shown when no scheme is left.
    std::vector<LeftOutScheme> leftOut;

private:
    SchemeCatalogue(const SchemeCatalogue&);
    SchemeCatalogue& operator=(const SchemeCatalogue&);
    void loadSchemes();
    // Takes a list scheme as its kind's; false for a second one of the kind.
    bool acceptListScheme(Scheme* scheme);
    void readLists();
};

#endif
