// Paths of the files below the schemes directory.
#ifndef VAXIL_CONFIG_RESOURCEPATH_H
#define VAXIL_CONFIG_RESOURCEPATH_H

#include <string>

// Set once by the catalogue: the executable directory and "vaxilschemes".
extern std::string schemesDirectory;

// schemesDirectory + "/" + directory + "/" + file, nothing normalised.
std::string resourcePath(const std::string& directory, const std::string& file);

#endif
