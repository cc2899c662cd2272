// The walk of the storage card.
#ifndef VAXIL_CATALOGUE_CARDSCAN_H
#define VAXIL_CATALOGUE_CARDSCAN_H

#include <string>
#include <vector>

#include "catalogue/FileEntry.h"

// Appends every non-directory below directory, at any depth, depth first.
void scanDirectory(std::vector<FileEntry>& cardFiles, const std::string& directory);

#endif
