// The table of icon cases, made on a file system and walked: each file's icon path
// against the one access() per file gives.
#ifndef VAXIL_TESTS_ICONTABLE_H
#define VAXIL_TESTS_ICONTABLE_H

#include <string>
#include <vector>

#include "catalogue/FileEntry.h"

struct IconTableRun {
    std::vector<std::string> mismatches;  // one line per file whose icon path differs or that is not walked
    std::vector<std::string> notHeld;     // cases the file system cannot hold (links on FAT)
    std::vector<FileEntry> files;         // every file walked, in walk order
    std::vector<std::string> casePaths;   // the path of each case's file that was made
    std::vector<std::string> unsearchable;  // directories made readable but not searchable
};

// Makes every case below root, each in a directory of its own and again among many
// names, walks root and compares.
IconTableRun runIconTable(const std::string& root);

// The icon path one access() per file gives.
std::string lookedUpIcon(const std::string& path);

// Drops, from this process, the capabilities that let root ignore file modes (the
// permitted ones too, which access() takes for root).
bool dropModeOverride();

#endif
