// One open directory listing.
#ifndef VAXIL_CATALOGUE_DIRECTORYREADER_H
#define VAXIL_CATALOGUE_DIRECTORYREADER_H

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include <dirent.h>

class DirectoryReader {
public:
    // path must not be empty; only names ending with suffix are returned.
    DirectoryReader(const std::string& path, const std::string& suffix);
    ~DirectoryReader();

    bool isOpen() const;
    // The next matching name in file-system order ("." and ".." included); false at the end.
    bool next(std::string& name);
    // next without a copy: the name as the listing holds it, valid until the following
    // call, with its length; null at the end.
    const char* nextName(size_t& length)
    {
        while (handle) {
            errno = 0;
            currentEntry = readdir(handle);
            if (!currentEntry) {
                failedToRead = errno != 0;
                return 0;
            }
            length = std::strlen(currentEntry->d_name);
            if (suffix.empty() || hasSuffix(currentEntry->d_name, length))
                return currentEntry->d_name;
        }
        return 0;
    }
    // Whether the listing ended on an error rather than at its end, so names may be missing.
    bool failed() const { return failedToRead; }
    // The slash-terminated path followed by name.
    std::string entryPath(const std::string& name) const;
    // The slash-terminated path.
    const std::string& directoryPath() const;
    // The type the listing reported for the entry last returned (DT_UNKNOWN when it gives none).
    unsigned char entryType() const
    {
#ifdef _DIRENT_HAVE_D_TYPE
        if (currentEntry)
            return currentEntry->d_type;
#endif
        return DT_UNKNOWN;
    }

private:
    DirectoryReader(const DirectoryReader&);
    DirectoryReader& operator=(const DirectoryReader&);
    bool hasSuffix(const char* name, size_t length) const;

    bool open;
    std::string path;
    std::string suffix;
    DIR* handle;
    struct dirent* currentEntry;
    bool failedToRead;
};

#endif
