// Small path tests and manipulations.
#ifndef VAXIL_CATALOGUE_PATHFUNCTIONS_H
#define VAXIL_CATALOGUE_PATHFUNCTIONS_H

#include <cstddef>
#include <string>

#include <sys/types.h>

// stat follows links; false when stat fails.
bool isDirectory(const std::string& path);
// isDirectory, also giving the directory's device and inode when true.
bool directoryIdentity(const std::string& path, dev_t& device, ino_t& inode);
bool directoryIdentity(const char* path, dev_t& device, ino_t& inode);
// access(path, F_OK) == 0.
bool fileExists(const std::string& path);
bool fileExists(const char* path);
// The position of the last "." anywhere in the path, or its length when it has none.
std::string::size_type extensionStart(const std::string& path);
// The text before the last "." anywhere in the path, or the whole path.
std::string stripExtension(const std::string& path);
// The text before the last "/" or "\", or "".
std::string directoryOf(const std::string& path);
// Whether text ends with suffix, byte for byte (an empty suffix always does).
bool endsWith(const std::string& text, const std::string& suffix);
bool endsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);

#endif
