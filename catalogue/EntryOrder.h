// The byte order of names.
#ifndef VAXIL_CATALOGUE_ENTRYORDER_H
#define VAXIL_CATALOGUE_ENTRYORDER_H

#include <vector>

#include "catalogue/FileEntry.h"

// Unsigned bytes, then the shorter name first.
bool nameOrder(const FileEntry& a, const FileEntry& b);
// Sorts by name; entries with equal names keep an order that is the same on every run.
void sortByName(std::vector<FileEntry>& files);

#endif
