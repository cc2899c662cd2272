// A FAT image mounted through fusefat (see FatMount.h).
#include "support/FatMount.h"

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the command line through the shell; true when it succeeds.
bool run(const std::string& command)
{
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code, and -1 when no child could be started.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// mounted stays false on each early return, and reason then says what was lacking.
FatMount::FatMount(const TempDirectory& place)
    : image(place.file("card.img")), mountPoint(place.makeDirectory("mnt")), mounted(false)
{
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
        reason = "needs root and /dev/fuse";
        return;
    }
    if (!run("command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null")) {
        reason = "needs fusefat and mkfs.vfat (dosfstools)";
        return;
    }
    // The && chain mounts only an image that was created and formatted.
    mounted = run("truncate -s 16M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1"
                  + " && fusefat -o rw+ '" + image + "' '" + mountPoint + "' >/dev/null 2>&1");
    if (!mounted)
        reason = "fusefat could not mount the image";
}

FatMount::~FatMount()
{
    // Only a mount made here is undone; after a failed setup there is nothing to unmount.
    if (mounted)
        run("fusermount -u '" + mountPoint + "'");
}
