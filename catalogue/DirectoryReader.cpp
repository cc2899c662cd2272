// One open directory listing.
#include "catalogue/DirectoryReader.h"

#include <cstring>

#include "catalogue/PathFunctions.h"

DirectoryReader::DirectoryReader(const std::string& path, const std::string& suffix)
    : open(false), path(path), suffix(suffix), handle(0), currentEntry(0)
{
    if (this->path.empty() || this->path[this->path.size() - 1] != '/')
        this->path += '/';
    handle = opendir(path.c_str());
    open = handle != 0;
}

DirectoryReader::~DirectoryReader()
{
    if (handle)
        closedir(handle);
}

bool DirectoryReader::isOpen() const
{
    return open;
}

bool DirectoryReader::next(std::string& name)
{
    if (!handle)
        return false;
    while ((currentEntry = readdir(handle)) != 0) {
        name.assign(currentEntry->d_name, std::strlen(currentEntry->d_name));
        if (endsWith(name, suffix))
            return true;
    }
    return false;
}

std::string DirectoryReader::entryPath(const std::string& name) const
{
    std::string full;
    full.reserve(path.size() + name.size());
    full.append(path).append(name);
    return full;
}

const std::string& DirectoryReader::directoryPath() const
{
    return path;
}

unsigned char DirectoryReader::entryType() const
{
#ifdef _DIRENT_HAVE_D_TYPE
    if (currentEntry)
        return currentEntry->d_type;
#endif
    return DT_UNKNOWN;
}
