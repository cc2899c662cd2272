// Clearing the names the shell writes in its memory file system.
#ifndef VAXIL_CORE_SHMFILES_H
#define VAXIL_CORE_SHMFILES_H

#include <string>

// Removes what is at path unless it is a regular file: a directory with all it
// holds, anything else (a link, a FIFO, a device) as itself. Judged with lstat,
// so a link is never followed; a directory on another file system is left alone.
void removeUnlessRegularFile(const std::string& path);
// Removes what is at path, whatever it is, in the same way.
void removeAnyFile(const std::string& path);

// Removes the previous program's captured output. Only the failure report reads
// it; on a memory file system that the output filled, its space is what the
// state file and the launch script need.
void releaseCaptures();

#endif
