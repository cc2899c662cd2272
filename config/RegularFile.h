// Opening files that must be regular files, without ever blocking on a FIFO.
#ifndef VAXIL_CONFIG_REGULARFILE_H
#define VAXIL_CONFIG_REGULARFILE_H

#include <cstdio>
#include <string>

// A stream for reading the regular file at path, or null when the path is
// missing, unreadable, or names a FIFO, device node, directory or socket.
// Never blocks and never opens anything but a regular file.
std::FILE* openRegularFile(const std::string& path);

#endif
