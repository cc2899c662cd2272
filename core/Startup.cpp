// Start-up steps before SDL: own directory, memory file system, leftover
// launch scripts.
#include "core/Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>

#include "catalogue/PathFunctions.h"
#include "core/ExecutableDirectory.h"
#include "core/Paths.h"

// Prepares the surroundings before SDL starts: it records where the program lies, puts a tmpfs on
// the directory for the state, capture and script files, and kills launch scripts still running. A
// failed mount is printed and returned as false, not raised as a fatal error.
std::string executableDirectory;

void findExecutableDirectory(char** argv)
{
    std::printf("Determining executable directory... ");
    const std::string directory = directoryOf(argv[0] ? argv[0] : "");
    executableDirectory = directory.empty() ? std::string(".") : directory;
    std::puts("ok.");
}

bool ensureTmpfs()
{
    std::printf("Creating tmpfs filesystem on %s... ", tmpfsDirectory);
    // The directory holds a script that root runs: it is writable by its owner only.
    if (!isDirectory(tmpfsDirectory) && mkdir(tmpfsDirectory, 0755) != 0) {
        std::puts(" unable to create directory.");
        return false;
    }
    // Mounting again would cover the state file and captures of the previous visit with an empty
    // file system.
    if (isMountPoint(tmpfsDirectory)) {
        std::puts("already mounted.");
        return true;
    }
    if (mount("tmpfs", tmpfsDirectory, "tmpfs", 0, "mode=0755") != 0) {
        std::puts(std::strerror(errno));
        return false;
    }
    std::puts("ok.");
    return true;
}

bool isMountPoint(const std::string& path)
{
    struct stat self;
    struct stat parent;
    if (stat(path.c_str(), &self) != 0 || !S_ISDIR(self.st_mode))
        return false;
    if (stat((path + "/..").c_str(), &parent) != 0)
        return false;
    if (self.st_dev != parent.st_dev)
        return true;
    // On one device, a directory that is its own parent is the root, which counts as mounted.
    return self.st_ino == parent.st_ino;
}

void killStaleLaunchers()
{
    // Finding nothing to kill is normal, so the message and status are dropped.
    const int status = std::system("/usr/bin/killall -9 launcher.sh 2> /dev/null");
    (void)status;
}
