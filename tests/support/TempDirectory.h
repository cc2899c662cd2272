// A private temporary directory removed with everything in it, and whole-file helpers.
#ifndef VAXIL_TESTS_TEMPDIRECTORY_H
#define VAXIL_TESTS_TEMPDIRECTORY_H

#include <string>

#include <sys/types.h>

class TempDirectory {
public:
    // Creates a fresh directory in parent (by default the system's temporary directory);
    // throws when it cannot.
    explicit TempDirectory(const std::string& parent = "");
    ~TempDirectory();

    // The full path of a name below the directory; nothing is created.
    std::string file(const std::string& relative) const;
    // Writes the bytes exactly (zero bytes included), making missing parent directories;
    // returns the full path.
    std::string write(const std::string& relative, const std::string& bytes = "",
                      mode_t mode = 0644) const;
    // These make the directory (and its parents), a FIFO, or a symbolic link holding target;
    // each returns the full path and throws when it cannot.
    std::string makeDirectory(const std::string& relative) const;
    std::string makeFifo(const std::string& relative) const;
    std::string makeLink(const std::string& target, const std::string& relative) const;

    std::string path;

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
};

// The whole file; "" when it cannot be read.
std::string readFile(const std::string& path);
// Replaces the file with the bytes and gives it the mode, making missing parent
// directories; throws when it cannot.
void writeFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
// Makes every missing directory above path.
void makeParentDirectories(const std::string& path);

// The permission bits, or -1 when the path cannot be examined (links not followed).
int permissionsOf(const std::string& path);
// True for a regular file itself, not a link to one.
bool isRegularFile(const std::string& path);

#endif
