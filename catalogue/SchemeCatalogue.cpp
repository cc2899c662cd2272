// The scheme catalogue: the schemes in listing order, the card's files and the shared resources.
#include "catalogue/SchemeCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalogue/CardScan.h"
#include "catalogue/DirectoryReader.h"
#include "catalogue/PathFunctions.h"
#include "config/FatalError.h"
#include "config/ResourcePath.h"
#include "core/ExecutableDirectory.h"

namespace {

// Builds the set of schemes once at construction, then serves lookups, lists and shared resources
// from it. Resolving a scheme needs the card's files, so the first scheme found triggers the card
// walk, and the recent and favourites lists are read only after the schemes are known. A list
// entry names a scheme directory and a path; findListed turns these into owners and card
// positions, and listedFiles turns those into file entries. The catalogue owns the schemes, fonts
// and default images, while the lists and the owners handed out only point at the schemes.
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

// Card order, then the schemes' folder names: the favourites' order.
bool listedOrder(const ListedFile& a, const ListedFile& b)
{
    if (a.position != b.position)
        return a.position < b.position;
    // Breaking ties by folder name puts equal pairs side by side, as std::unique needs.
    return compareBytes(a.owner->directoryName, b.owner->directoryName) < 0;
}

bool sameListed(const ListedFile& a, const ListedFile& b)
{
    return a.position == b.position && a.owner == b.owner;
}

}

SchemeCatalogue::SchemeCatalogue()
    : menuFont(0), filesFont(0), popupFont(0), defaultColorsLoaded(false), cardRoot(cardDirectory),
      recent(RecentList), favourites(FavouritesList)
{
    schemesDirectory = executableDirectory + "/" + "vaxilschemes";
    // Needs schemesDirectory set, and has to run before readLists, which skips a list that no
    // scheme has claimed.
    loadSchemes();
    readLists();
}

SchemeCatalogue::SchemeCatalogue(const std::string& cardRoot)
    : menuFont(0), filesFont(0), popupFont(0), defaultColorsLoaded(false), cardRoot(cardRoot),
      recent(RecentList), favourites(FavouritesList)
{
    schemesDirectory = executableDirectory + "/" + "vaxilschemes";
    loadSchemes();
    readLists();
}

SchemeCatalogue::~SchemeCatalogue()
{
    for (size_t i = 0; i < schemes.size(); ++i)
        delete schemes[i];
    releaseImageCache(defaultImages);
    defaultColors.colours.clear();
    // SDL_ttf must still be initialised here: TTF_CloseFont has to come before TTF_Quit.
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
        // "_" holds the shared fonts, colours and images, so it is never a scheme, even with a
        // scheme.txt inside.
        if (name == "." || name == ".." || name == "_")
            continue;
        if (!fileExists(resourcePath(name, "scheme.txt")))
            continue;
        Scheme* scheme = new Scheme(name);
        // Resolving comes before acceptListScheme, which stores the pointer in a list: a scheme
        // dropped here is deleted without leaving a dangling pointer there.
        if (!scheme->resolveApplication(getCardFiles())) {
            LeftOutScheme left;
            left.name = scheme->displayName();
            left.application = scheme->definition.get("application");
            leftOut.push_back(left);
            delete scheme;
        } else if (acceptListScheme(scheme)) {
            schemes.push_back(scheme);
        } else {
            delete scheme;
        }
    }
}

bool SchemeCatalogue::acceptListScheme(Scheme* scheme)
{
    const ListKind kind = scheme->listKind();
    if (kind == NoList)
        return true;
    EntryList& list = kind == RecentList ? recent : favourites;
    if (list.scheme) {
        std::printf("Skipping scheme %s: a second %s list.\n", scheme->directoryName.c_str(),
                    listKindName(kind));
        return false;
    }
    list.scheme = scheme;
    return true;
}

void SchemeCatalogue::readLists()
{
    if (recent.scheme)
        recent.read();
    if (favourites.scheme)
        favourites.read();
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

Scheme* SchemeCatalogue::findSchemeByDirectory(const std::string& directory)
{
    for (size_t i = 0; i < schemes.size(); ++i) {
        // List schemes are passed over, so a list entry never gets one as its owner.
        if (schemes[i]->directoryName == directory && schemes[i]->listKind() == NoList)
            return schemes[i];
    }
    return 0;
}

EntryList* SchemeCatalogue::listShownBy(const Scheme* scheme)
{
    // The null test matters: an unclaimed list has a null scheme, which a null argument would
    // otherwise match.
    if (scheme && scheme == recent.scheme)
        return &recent;
    if (scheme && scheme == favourites.scheme)
        return &favourites;
    return 0;
}

// One binary search of the card list per entry; entries of one scheme mostly follow each
// other, so its lookup is kept. Favourites come in card order as the shell writes them;
// only favourites out of order are sorted.
void SchemeCatalogue::findListed(const EntryList& list, std::vector<ListedFile>& listed)
{
    const CardFiles& card = getCardFiles();
    listed.reserve(listed.size() + list.size());
    const char* lastDirectory = 0;
    size_t lastLength = 0;
    Scheme* owner = 0;
    bool inOrder = true;
    for (size_t i = 0; i < list.size(); ++i) {
        size_t length;
        const char* directory = list.schemeOf(i, length);
        // Lengths are compared first, so memcmp sees two texts of equal length. A failed lookup is
        // kept too, as a null owner.
        if (!lastDirectory || length != lastLength || std::memcmp(directory, lastDirectory, length) != 0) {
            owner = findSchemeByDirectory(std::string(directory, length));
            lastDirectory = directory;
            lastLength = length;
        }
        size_t pathLength;
        const char* path = list.pathOf(i, pathLength);
        ListedFile file;
        file.owner = owner;
        // Entries whose scheme is gone or whose file is not on the card are dropped without
        // notice.
        if (owner && card.find(path, pathLength, file.position)) {
            // Equal neighbours do not count as out of order: positions 3, 7, 7 of one scheme keep
            // inOrder true, while 7, 3 clears it.
            inOrder = inOrder && (listed.empty() || !listedOrder(file, listed.back()));
            listed.push_back(file);
        }
    }
    if (list.kind == FavouritesList) {
        if (!inOrder)
            std::sort(listed.begin(), listed.end(), listedOrder);
        // std::unique removes only adjacent repeats, so it relies on the order ensured above.
        // Recent entries skip this block and keep the list's order, repeats included.
        listed.erase(std::unique(listed.begin(), listed.end(), sameListed), listed.end());
    }
}

void SchemeCatalogue::listedFiles(const EntryList& list, std::vector<FileEntry>& files,
                                  std::vector<Scheme*>& owners)
{
    std::vector<ListedFile> listed;
    findListed(list, listed);
    const CardFiles& card = getCardFiles();
    files.resize(files.size() + listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        FileEntry entry = card[listed[i].position];
        // The resize made empty slots at the end: with 2 files before and 3 listed, the size is 5
        // and slots 2, 3 and 4 are filled. owners grows in step, so the two match by index if they
        // had equal sizes on entry.
        files[files.size() - listed.size() + i].swap(entry);
        owners.push_back(listed[i].owner);
    }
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
