// Writing a file beside its final path and renaming it into place.
#include "core/ReplacementFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::FILE* createExclusively(const std::string& path)
{
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return 0;
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0)
        return 0;
    std::FILE* file = fdopen(descriptor, "w");
    if (!file) {
        close(descriptor);
        unlink(path.c_str());
    }
    return file;
}

}

ReplacementFile::ReplacementFile(const std::string& path)
    : finalPath(path), newPath(path + ".new"), file(0), created(false), complete(false),
      committed(false)
{
    file = createExclusively(newPath);
    created = file != 0;
}

ReplacementFile::~ReplacementFile()
{
    const int savedError = errno;
    if (file)
        std::fclose(file);
    if (created && !committed)
        unlink(newPath.c_str());
    errno = savedError;
}

bool ReplacementFile::isOpen() const
{
    return file != 0;
}

std::FILE* ReplacementFile::stream()
{
    return file;
}

bool ReplacementFile::finish(mode_t mode, bool durable)
{
    if (!file)
        return false;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    const int descriptor = fileno(file);
    // The mode before the sync, so that the sync makes it durable with the content: a power
    // cut after the rename can otherwise leave the whole file without its mode.
    ok = ok && fchmod(descriptor, mode) == 0;
    ok = ok && (!durable || fsync(descriptor) == 0);
    const int savedError = errno;
    const bool closed = std::fclose(file) == 0;
    file = 0;
    if (!ok)
        errno = savedError;
    complete = ok && closed;
    return complete;
}

bool ReplacementFile::commit()
{
    if (!complete || committed)
        return false;
    committed = rename(newPath.c_str(), finalPath.c_str()) == 0;
    return committed;
}
