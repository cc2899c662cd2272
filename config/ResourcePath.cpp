// Paths of the files below the schemes directory.
#include "config/ResourcePath.h"

std::string schemesDirectory;

std::string resourcePath(const std::string& directory, const std::string& file)
{
    return schemesDirectory + "/" + directory + "/" + file;
}
