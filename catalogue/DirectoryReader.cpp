// One open directory listing.
#include "catalogue/DirectoryReader.h"

#include "catalogue/PathFunctions.h"

// Walks one directory through a handle held from construction to destruction, filters its names by
// suffix and joins a name to the directory for a full path. A directory that cannot be opened
// gives no names, because nextName loops only while handle is set.
DirectoryReader::DirectoryReader(const std::string& path, const std::string& suffix)
    : open(false), path(path), suffix(suffix), handle(0), currentEntry(0), failedToRead(false)
{
    // With the slash in place entryPath joins by plain appending: "/mnt/sd" becomes "/mnt/sd/".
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
    size_t length;
    const char* found = nextName(length);
    if (!found)
        return false;
    name.assign(found, length);
    return true;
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

bool DirectoryReader::hasSuffix(const char* name, size_t length) const
{
    return endsWith(name, length, suffix.data(), suffix.size());
}
