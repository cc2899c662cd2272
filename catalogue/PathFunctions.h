// Small path tests and manipulations.
#ifndef VAXIL_CATALOGUE_PATHFUNCTIONS_H
#define VAXIL_CATALOGUE_PATHFUNCTIONS_H

#include <string>

// stat follows links; false when stat fails.
bool isDirectory(const std::string& path);
// access(path, F_OK) == 0.
bool fileExists(const std::string& path);
// The text before the last "." anywhere in the path, or the whole path.
std::string stripExtension(const std::string& path);
// The text before the last "/" or "\", or "".
std::string directoryOf(const std::string& path);

#endif
