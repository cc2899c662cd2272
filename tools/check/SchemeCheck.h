// scheme-check: what the shell would make of a schemes tree, told to its author.
#ifndef VAXIL_TOOLS_SCHEMECHECK_H
#define VAXIL_TOOLS_SCHEMECHECK_H

#include <string>

struct CheckReport {
    std::string text;
    int problems = 0;  // the number of "problem:" lines in text
};

// Reads schemesTree (a schemes directory of any name) and, when cardRoot is not
// empty, the card there as the shell would see it at /mnt/sd, with the shell's own
// readers. Without a card, what depends on the card's files is told as not checked.
// As make preview runs them, a tree without "_" is read with shippedShared (the
// shipped "_", when not "") and a folder holding a scheme.txt as a tree of that one
// scheme. Sets executableDirectory and schemesDirectory; the readers' progress lines
// go to standard output.
CheckReport checkSchemes(const std::string& schemesTree, const std::string& cardRoot,
                         const std::string& shippedShared = "");

#endif
