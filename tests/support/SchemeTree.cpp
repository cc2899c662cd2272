// Temporary schemes trees and cards for screen tests (see SchemeTree.h).
#include "support/SchemeTree.h"

#include <stdexcept>

#include "catalogue/SchemeCatalogue.h"
#include "core/ExecutableDirectory.h"
#include "support/ScreenFixture.h"

// Lays out a throwaway executable directory with linked fonts and an empty card, to which tests
// add schemes, files and pictures before building a catalogue. Relative paths go through the
// TempDirectory member, which holds the whole tree, so the object has to outlive the use of its
// files.
SchemeTree::SchemeTree()
{
    root = scratch.path;
    schemes = scratch.makeDirectory("vaxilschemes");
    card = scratch.makeDirectory("card");
    for (const char* font : {"menu.ttf", "files.ttf", "popup.ttf"})
        scratch.makeLink(dejaVuPath("DejaVuSans.ttf"), std::string("vaxilschemes/_/") + font);
}

void SchemeTree::addScheme(const std::string& directory, const std::string& definition)
{
    writeFile("vaxilschemes/" + directory + "/scheme.txt", definition);
}

void SchemeTree::writeFile(const std::string& relative, const std::string& contents)
{
    ::writeFile(scratch.file(relative), contents);
}

void SchemeTree::writeImage(const std::string& relative, int width, int height, Uint32 color)
{
    const std::string path = scratch.file(relative);
    makeParentDirectories(path);
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!image)
        throw std::runtime_error(SDL_GetError());
    // The channels sit above the alpha byte: 0xFF8000FF gives red 0xFF, green 0x80 and blue 0.
    Uint32 pixel = SDL_MapRGB(image->format, color >> 24 & 0xFF, color >> 16 & 0xFF,
                              color >> 8 & 0xFF);
    SDL_FillRect(image, nullptr, pixel);
    int saved = SDL_SaveBMP(image, path.c_str());
    // Freed before the result is looked at, so that the throw below does not leak the surface.
    SDL_FreeSurface(image);
    if (saved != 0)
        throw std::runtime_error(SDL_GetError());
}

std::unique_ptr<SchemeCatalogue> SchemeTree::makeCatalogue()
{
    // Set before the catalogue is constructed, so that its constructor already sees this tree.
    executableDirectory = root;
    return std::unique_ptr<SchemeCatalogue>(new SchemeCatalogue(card));
}
