// The walk of the storage card.
#ifndef VAXIL_CATALOGUE_CARDSCAN_H
#define VAXIL_CATALOGUE_CARDSCAN_H

#include <string>
#include <vector>

#include "catalogue/CardFiles.h"
#include "catalogue/FileEntry.h"

// Where the console mounts the storage card.
const char cardDirectory[] = "/mnt/sd";

// Appends every non-directory below directory, at any depth: a directory's own
// files first, then its subdirectories in listing order, so that only one
// directory is open at a time. Links are followed, but a directory that is being
// walked further up the same branch (same device and inode) is not entered again.
void scanDirectory(std::vector<FileEntry>& cardFiles, const std::string& directory);

// The same files as scanDirectory, added to the list in card order (sortByName).
void scanDirectorySorted(CardFiles& cardFiles, const std::string& directory);

#endif
