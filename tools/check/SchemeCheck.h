// scheme-check: what the shell would make of a schemes tree, told to its author.
#ifndef VAXIL_TOOLS_SCHEMECHECK_H
#define VAXIL_TOOLS_SCHEMECHECK_H

#include <string>

struct CheckReport {
    std::string text;
    int problems = 0;  // schemes not shown, fonts missing, colour values that do not work
};

// Reads schemesTree (a schemes directory of any name) and, when cardRoot is not
// empty, the card there, with the shell's own readers. Sets executableDirectory
// and schemesDirectory; the readers' progress lines go to standard output.
CheckReport checkSchemes(const std::string& schemesTree, const std::string& cardRoot);

#endif
