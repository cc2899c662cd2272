// The scheme catalogue: the schemes in listing order, the card's files and the shared resources.
#include "catalogue/SchemeCatalogue.h"

#include "catalogue/CardScan.h"
#include "catalogue/DirectoryReader.h"
#include "catalogue/PathFunctions.h"
#include "config/FatalError.h"
#include "config/ResourcePath.h"
#include "core/ExecutableDirectory.h"

namespace {

const int fontPointSize = 12;

// Opens the shared font `file` into font on first use; a font that cannot be opened is fatal.
TTF_Font* sharedFont(TTF_Font*& font, const std::string& file)
{
    if (!font) {
        font = loadFont(resourcePath("_", file), fontPointSize);
        if (!font)
            raiseFatalError("Couldn't load " + file);
    }
    return font;
}

void closeFont(TTF_Font* font)
{
    if (font)
        TTF_CloseFont(font);
}

}

SchemeCatalogue::SchemeCatalogue()
    : menuFont(0), filesFont(0), popupFont(0), defaultColorsLoaded(false), cardRoot(cardDirectory)
{
    schemesDirectory = executableDirectory + "/" + "vaxilschemes";
    loadSchemes();
}

SchemeCatalogue::SchemeCatalogue(const std::string& cardRoot)
    : menuFont(0), filesFont(0), popupFont(0), defaultColorsLoaded(false), cardRoot(cardRoot)
{
    schemesDirectory = executableDirectory + "/" + "vaxilschemes";
    loadSchemes();
}

SchemeCatalogue::~SchemeCatalogue()
{
    for (size_t i = 0; i < schemes.size(); ++i)
        delete schemes[i];
    releaseImageCache(defaultImages);
    defaultColors.colours.clear();
    closeFont(menuFont);
    closeFont(filesFont);
    closeFont(popupFont);
}

void SchemeCatalogue::loadSchemes()
{
    DirectoryReader reader(schemesDirectory, "");
    if (!reader.isOpen())
        return;
    std::string name;
    while (reader.next(name)) {
        if (name == "." || name == ".." || name == "_")
            continue;
        if (!fileExists(resourcePath(name, "scheme.txt")))
            continue;
        Scheme* scheme = new Scheme(name);
        if (scheme->resolveApplication(getCardFiles())) {
            schemes.push_back(scheme);
        } else {
            LeftOutScheme left;
            left.name = scheme->displayName();
            left.application = scheme->definition.get("application");
            leftOut.push_back(left);
            delete scheme;
        }
    }
}

CardFiles& SchemeCatalogue::getCardFiles()
{
    if (cardFiles.empty())
        scanDirectorySorted(cardFiles, cardRoot);
    return cardFiles;
}

Scheme* SchemeCatalogue::findScheme(const std::string& text)
{
    for (size_t i = 0; i < schemes.size(); ++i) {
        if (schemes[i]->displayName() == text)
            return schemes[i];
    }
    return 0;
}

SDL_Surface* SchemeCatalogue::getDefaultImage(const std::string& name)
{
    return cachedImage(defaultImages, "_", name);
}

TTF_Font* SchemeCatalogue::getMenuFont()
{
    return sharedFont(menuFont, "menu.ttf");
}

TTF_Font* SchemeCatalogue::getFilesFont()
{
    return sharedFont(filesFont, "files.ttf");
}

TTF_Font* SchemeCatalogue::getPopupFont()
{
    return sharedFont(popupFont, "popup.ttf");
}

ColorMap& SchemeCatalogue::getDefaultColors()
{
    if (!defaultColorsLoaded) {
        defaultColorsLoaded = true;
        defaultColors.read(resourcePath("_", "colors.txt"));
    }
    return defaultColors;
}
