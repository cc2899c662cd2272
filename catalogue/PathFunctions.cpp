// Small path tests and manipulations.
#include "catalogue/PathFunctions.h"

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// Answers questions about paths in two ways: the directory and existence tests ask the file system
// through stat and access, while the others work on the text alone. The std::string overloads hand
// over to the pointer ones, so such a test has a single implementation.
bool isDirectory(const std::string& path)
{
    dev_t device;
    ino_t inode;
    return directoryIdentity(path, device, inode);
}

bool directoryIdentity(const std::string& path, dev_t& device, ino_t& inode)
{
    return directoryIdentity(path.c_str(), device, inode);
}

bool directoryIdentity(const char* path, dev_t& device, ino_t& inode)
{
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // Written only on success; after false the caller's device and inode hold whatever they held
    // before.
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

bool fileExists(const std::string& path)
{
    return fileExists(path.c_str());
}

bool fileExists(const char* path)
{
    return access(path, F_OK) == 0;
}

std::string::size_type extensionStart(const std::string& path)
{
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? path.size() : dot;
}

std::string stripExtension(const std::string& path)
{
    return path.substr(0, extensionStart(path));
}

std::string directoryOf(const std::string& path)
{
    const std::string::size_type separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return endsWith(text.data(), text.size(), suffix.data(), suffix.size());
}

bool endsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    // The length test must come first: the sizes are unsigned, so with a text shorter than the
    // suffix the offset would wrap and memcmp would read outside the text.
    return textLength >= suffixLength
        && std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}
