// Removing leftovers of any kind from the shell's own file names.
#include "core/ShmFiles.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Paths.h"

namespace {

// Clears a name whatever kind of thing occupies it. removeFile looks at the path and its parent
// directory, then removeEntry unlinks anything but a directory and passes directories to
// removeTree, which calls removeEntry for each child. The device number found at the top goes down
// through the whole recursion, so that it stops at mounted file systems.
void removeEntry(const std::string& path, const struct stat& status, dev_t device);

void removeTree(const std::string& path, dev_t device)
{
    DIR* directory = opendir(path.c_str());
    if (directory) {
        while (const dirent* entry = readdir(directory)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const std::string child = path + "/" + entry->d_name;
            struct stat status;
            if (lstat(child.c_str(), &status) == 0)
                removeEntry(child, status, device);
        }
        closedir(directory);
    }
    // Fails harmlessly when something was left inside, such as a mounted directory, since rmdir
    // removes only empty ones.
    rmdir(path.c_str());
}

// A directory mounted inside (another device) is not the shell's to empty.
void removeEntry(const std::string& path, const struct stat& status, dev_t device)
{
    if (!S_ISDIR(status.st_mode))
        unlink(path.c_str());
    else if (status.st_dev == device)
        removeTree(path, device);
}

void removeFile(const std::string& path, bool keepRegular)
{
    struct stat status;
    struct stat parent;
    if (lstat(path.c_str(), &status) != 0 || (keepRegular && S_ISREG(status.st_mode)))
        return;
    const std::string::size_type slash = path.rfind('/');
    // The slash is kept so that "/tmp" gives "/" and not an empty path; a bare name has the
    // current directory as its parent.
    const std::string parentPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (stat(parentPath.c_str(), &parent) == 0)
        removeEntry(path, status, parent.st_dev);
}

}

void removeUnlessRegularFile(const std::string& path)
{
    removeFile(path, true);
}

void removeAnyFile(const std::string& path)
{
    removeFile(path, false);
}

void releaseCaptures()
{
    removeAnyFile(stdoutCapturePath);
    removeAnyFile(stderrCapturePath);
}
