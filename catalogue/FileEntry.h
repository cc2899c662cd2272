// One file found on the card.
#ifndef VAXIL_CATALOGUE_FILEENTRY_H
#define VAXIL_CATALOGUE_FILEENTRY_H

#include <string>

#include <SDL/SDL.h>

struct FileEntry {
    FileEntry() : icon(0) {}
    // Exchanges every field; cheap, unlike a copy, so long lists move entries this way.
    void swap(FileEntry& other)
    {
        name.swap(other.name);
        path.swap(other.path);
        directory.swap(other.directory);
        iconPath.swap(other.iconPath);
        SDL_Surface* ownIcon = icon;
        icon = other.icon;
        other.icon = ownIcon;
    }

    std::string name;       // the entry's own name
    std::string path;       // directory + "/" + name
    std::string directory;  // the directory it was found in, no trailing slash
    std::string iconPath;   // stripExtension(path) + ".png" when that exists, else ""
    SDL_Surface* icon;      // loaded by whoever holds this copy; null until then
};

#endif
