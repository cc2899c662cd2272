// Temporary schemes trees and cards for screen tests: an executable directory
// holding vaxilschemes (the DejaVu font as the three shared fonts) and a card.
#ifndef VAXIL_TESTS_SCHEMETREE_H
#define VAXIL_TESTS_SCHEMETREE_H

#include <memory>
#include <string>

#include <SDL/SDL.h>

#include "support/TempDirectory.h"

class SchemeCatalogue;

class SchemeTree {
public:
    // Creates <tmp>/vaxilschemes/_ with the fonts, and <tmp>/card; the whole tree goes
    // with the object.
    SchemeTree();

    // A scheme directory with the given scheme.txt text.
    void addScheme(const std::string& directory, const std::string& definition);
    // A file below the root, its directories made as needed.
    void writeFile(const std::string& relative, const std::string& contents);
    // An opaque single-colour picture (0xRRGGBBAA, alpha ignored), stored as
    // BMP whatever the name says: IMG_Load recognises it by its content.
    void writeImage(const std::string& relative, int width, int height, Uint32 color);
    // Points executableDirectory at the root and loads a catalogue with the card at card.
    std::unique_ptr<SchemeCatalogue> makeCatalogue();

    std::string root;     // the executable directory
    std::string schemes;  // root + "/vaxilschemes"
    std::string card;     // root + "/card"

private:
    TempDirectory scratch;
};

#endif
