// A file written under a name of its own beside its final path and renamed over
// that path only when complete, so whatever stood there (a file, a symbolic link)
// is replaced whole and never followed or written through.
#ifndef VAXIL_CORE_REPLACEMENTFILE_H
#define VAXIL_CORE_REPLACEMENTFILE_H

#include <cstdio>
#include <string>

#include <sys/types.h>

class ReplacementFile {
public:
    // Creates finalPath + ".new" afresh: a leftover of that name is removed first,
    // and the new one is made exclusively, so a link planted there is never followed.
    explicit ReplacementFile(const std::string& finalPath);
    // Removes the new file unless it has been committed.
    ~ReplacementFile();

    bool isOpen() const;
    // Where the content goes; null when the file could not be created.
    std::FILE* stream();
    // Flushes the content, sets mode, syncs both to the device when durable and
    // closes the file; false when any of it failed.
    bool finish(mode_t mode, bool durable);
    // Renames the file over the final path after a successful finish; false otherwise.
    bool commit();

    const std::string finalPath;
    const std::string newPath;

private:
    ReplacementFile(const ReplacementFile&);
    ReplacementFile& operator=(const ReplacementFile&);

    std::FILE* file;
    bool created;
    bool complete;
    bool committed;
};

#endif
