// Opening files that must be regular files, without ever blocking on a FIFO.
#include "config/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isRegular(int descriptor)
{
    struct stat info;
    return fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

bool clearNonBlocking(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    return flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

}

std::FILE* openRegularFile(const std::string& path)
{
    struct stat info;
    // Refusing before the open keeps device nodes from being opened at all;
    // O_NONBLOCK and the second test cover a FIFO swapped in between the two.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return 0;
    std::FILE* file = 0;
    if (isRegular(descriptor) && clearNonBlocking(descriptor))
        file = fdopen(descriptor, "r");
    if (!file)
        close(descriptor);
    return file;
}
