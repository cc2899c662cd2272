// The byte order of names.
#ifndef VAXIL_CATALOGUE_ENTRYORDER_H
#define VAXIL_CATALOGUE_ENTRYORDER_H

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/FileEntry.h"

// Below zero, zero or above zero as a sorts before, with or after b: unsigned
// bytes, then the shorter text first.
int compareBytes(const char* a, size_t aLength, const char* b, size_t bLength);
int compareBytes(const std::string& a, const std::string& b);
// a's name sorts before b's.
bool nameOrder(const FileEntry& a, const FileEntry& b);
// Name order, then, among equal names, the byte order of the paths.
bool cardOrder(const FileEntry& a, const FileEntry& b);

// The beginning of the paths of files to be sorted, which several files may share:
// a file's path is the head's text, followed by the file's name when nameFollows.
// A caller that knows the order of the heads passes it: rank orders them as their
// texts do, and the heads whose texts begin with this one's (and go on) are ranked
// above rank and below rankEnd. Heads of equal rank are compared byte by byte.
struct SortHead {
    const char* text;
    size_t length;
    bool nameFollows;
    size_t rank;
    size_t rankEnd;
};

// One file to be sorted: its name, held elsewhere, and the position of the head of
// its path among the heads. Kept small: the card list holds one per file.
struct SortItem {
    const char* name;
    Uint32 nameLength;
    Uint32 head;
};
// The positions of the items, listed in card order. Items that come in the order
// of their paths are sorted faster.
std::vector<Uint32> cardOrderOf(const std::vector<SortItem>& items, const std::vector<SortHead>& heads);

// Sorts by cardOrder, so equal names come in the same order on every run.
void sortByName(std::vector<FileEntry>& files);

#endif
