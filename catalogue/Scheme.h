// One scheme: a directory of the schemes tree with its scheme.txt.
#ifndef VAXIL_CATALOGUE_SCHEME_H
#define VAXIL_CATALOGUE_SCHEME_H

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "catalogue/CardFiles.h"
#include "catalogue/ListKind.h"
#include "catalogue/FileEntry.h"
#include "config/ColorMap.h"
#include "config/ImageCache.h"
#include "config/StringMap.h"

class Scheme {
public:
    // Reads resourcePath(directoryName, "scheme.txt").
    explicit Scheme(const std::string& directoryName);
    ~Scheme();

    // "name", or the directory name when that is empty.
    std::string displayName() const;
    // The kind of list the scheme shows instead of the card's files; NoList for none.
    ListKind listKind() const;
    // Finds the application among the card files (first tail match); false when absent.
    // A list scheme has none: it is "*".
    bool resolveApplication(const CardFiles& cardFiles);
    // Appends a copy of every card entry whose name ends with "extension".
    void filterFiles(const CardFiles& cardFiles, std::vector<FileEntry>& list) const;
    // Makes the chosen file's launch the pending launch.
    void composeLaunch(FileEntry entry);

    // The scheme's own image, or null; owned by the scheme.
    SDL_Surface* getImage(const std::string& name);
    // The shared colours overridden by the scheme's, read on the first call.
    ColorMap& getColors();

    ImageCache images;
    ColorMap colors;
    bool colorsLoaded;
    StringMap definition;
    std::string directoryName;
    std::string applicationPath;

private:
    Scheme(const Scheme&);
    Scheme& operator=(const Scheme&);
};

// One argument template filled with the path: "%s" is the path, "%%" one percent
// sign, any other percent sign stays as written.
std::string fillTemplate(const std::string& pattern, const std::string& path);
// The blank-separated templates of "arguments", each filled with the path.
std::vector<std::string> buildArguments(const std::string& templates, const std::string& path);

#endif
