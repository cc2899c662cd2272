// The card's files, kept compact: each name and directory path stored once, an entry
// built only when asked for.
#ifndef VAXIL_CATALOGUE_CARDFILES_H
#define VAXIL_CATALOGUE_CARDFILES_H

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/EntryOrder.h"
#include "catalogue/FileEntry.h"

// Texts kept one after another in blocks that never move, so that each stays where
// it was put while more are added.
class TextStore {
public:
    TextStore();
    ~TextStore();
    const char* add(const char* text, size_t length);

private:
    TextStore(const TextStore&);
    TextStore& operator=(const TextStore&);

    std::vector<char*> blocks;
    char* free;   // where the next text goes in the last block
    size_t room;  // what is left of the last block
};

class CardFiles {
public:
    CardFiles();

    size_t size() const;
    bool empty() const;
    // The file's entry, built: name, path, directory and icon path; no icon loaded.
    FileEntry operator[](size_t position) const;
    std::string path(size_t position) const;
    bool nameEndsWith(size_t position, const std::string& suffix) const;
    bool pathEndsWith(size_t position, const std::string& suffix) const;
    // The position of the file at path, by a binary search in card order; false when
    // the card holds no such file.
    bool find(const char* path, size_t pathLength, size_t& position) const;

    // Adds a file after those held: directory has no trailing slash.
    void add(const std::string& directory, const std::string& name, bool hasIcon = false);

    // For the card walk. Texts kept here stay in place for the list's life.
    const char* keep(const char* text, size_t length);
    // A directory whose files' paths are prefix (kept, slash-terminated) + name and
    // whose own path is the prefix's first directoryLength bytes; ranked by its place
    // among the directories, which the walk adds in the order of their prefixes.
    size_t addDirectory(const char* prefix, size_t prefixLength, size_t directoryLength);
    // The directories added since the directory all lie below it.
    void endDirectory(size_t directory);
    void addFile(const char* name, size_t length, size_t directory, bool hasIcon);
    // Puts the files in card order (sortByName's).
    void sortInCardOrder();

private:
    CardFiles(const CardFiles&);
    CardFiles& operator=(const CardFiles&);
    const SortHead& headOf(size_t position) const;
    void appendPath(size_t position, std::string& path) const;
    // Card order of the file at position against another file of the same name at path.
    int compareBeyondName(size_t position, const char* path, size_t pathLength) const;

    TextStore texts;
    std::vector<SortHead> directories;
    std::vector<size_t> directoryLengths;
    std::vector<SortItem> files;
    std::vector<bool> icons;
};

#endif
