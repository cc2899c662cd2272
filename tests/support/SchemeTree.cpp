// Temporary schemes trees and cards for screen tests (see SchemeTree.h).
#include "support/SchemeTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "catalogue/SchemeCatalogue.h"
#include "core/Startup.h"
#include "support/ScreenFixture.h"

namespace fs = std::filesystem;

SchemeTree::SchemeTree()
{
    std::string pattern = (fs::temp_directory_path() / "vaxil-tree-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    root = pattern;
    schemes = root + "/vaxilschemes";
    card = root + "/card";
    fs::create_directories(schemes + "/_");
    fs::create_directories(card);
    for (const char* font : {"menu.ttf", "files.ttf", "popup.ttf"})
        fs::create_symlink(dejaVuPath("DejaVuSans.ttf"), schemes + "/_/" + font);
}

SchemeTree::~SchemeTree()
{
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void SchemeTree::addScheme(const std::string& directory, const std::string& definition)
{
    writeFile("vaxilschemes/" + directory + "/scheme.txt", definition);
}

void SchemeTree::writeFile(const std::string& relative, const std::string& contents)
{
    fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void SchemeTree::writeImage(const std::string& relative, int width, int height, Uint32 colour)
{
    fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!image)
        throw std::runtime_error(SDL_GetError());
    Uint32 pixel = SDL_MapRGB(image->format, colour >> 24 & 0xFF, colour >> 16 & 0xFF,
                              colour >> 8 & 0xFF);
    SDL_FillRect(image, nullptr, pixel);
    int saved = SDL_SaveBMP(image, path.c_str());
    SDL_FreeSurface(image);
    if (saved != 0)
        throw std::runtime_error(SDL_GetError());
}

std::unique_ptr<SchemeCatalogue> SchemeTree::makeCatalogue()
{
    executableDirectory = root;
    return std::unique_ptr<SchemeCatalogue>(new SchemeCatalogue(card));
}
