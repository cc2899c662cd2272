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

// The name and path of one file to be sorted, as bytes held elsewhere.
struct SortItem {
    const char* name;
    size_t nameLength;
    const char* path;
    size_t pathLength;
};
// The positions of the items, listed in card order.
std::vector<size_t> cardOrderOf(const std::vector<SortItem>& items);

// Sorts by cardOrder, so equal names come in the same order on every run.
void sortByName(std::vector<FileEntry>& files);

#endif
