// One open directory listing.
#ifndef VAXIL_CATALOGUE_DIRECTORYREADER_H
#define VAXIL_CATALOGUE_DIRECTORYREADER_H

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
    // The slash-terminated path followed by name.
    std::string entryPath(const std::string& name) const;
    // The slash-terminated path.
    const std::string& directoryPath() const;
    // The type the listing reported for the entry last returned (DT_UNKNOWN when it gives none).
    unsigned char entryType() const;

private:
    DirectoryReader(const DirectoryReader&);
    DirectoryReader& operator=(const DirectoryReader&);

    bool open;
    std::string path;
    std::string suffix;
    DIR* handle;
    struct dirent* currentEntry;
};

#endif
