// A private temporary directory and whole-file helpers (see TempDirectory.h).
#include "support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;

TempDirectory::TempDirectory(const std::string& parent)
{
    // An empty parent selects the system's temporary directory.
    const fs::path below = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
    std::string pattern = (below / "vaxil-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer; path is set only
    // once it has succeeded.
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("cannot create a temporary directory");
    path = pattern;
}

TempDirectory::~TempDirectory()
{
    // With an error_code a failed removal is reported here instead of thrown, which in a
    // destructor would end the process.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string TempDirectory::file(const std::string& relative) const
{
    // Joined as text, so "/x" still lands below path; fs::path's own joining would drop the
    // directory.
    return path + "/" + relative;
}

std::string TempDirectory::write(const std::string& relative, const std::string& bytes,
                                 mode_t mode) const
{
    writeFile(file(relative), bytes, mode);
    return file(relative);
}

std::string TempDirectory::makeDirectory(const std::string& relative) const
{
    fs::create_directories(file(relative));
    return file(relative);
}

std::string TempDirectory::makeFifo(const std::string& relative) const
{
    makeParentDirectories(file(relative));
    // mkfifo makes no parent directories and fails when the name already exists.
    if (mkfifo(file(relative).c_str(), 0600) != 0)
        throw std::runtime_error("cannot create the FIFO " + file(relative));
    return file(relative);
}

std::string TempDirectory::makeLink(const std::string& target, const std::string& relative) const
{
    makeParentDirectories(file(relative));
    // The target is stored as given and need not exist; a relative one resolves from the link's
    // own directory.
    fs::create_symlink(target, file(relative));
    return file(relative);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    makeParentDirectories(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffered bytes, so a late write error shows in the test below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    // Set explicitly because the umask limits a new file's mode and an existing file keeps its old
    // one.
    if (chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot set the mode of " + path);
}

void makeParentDirectories(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
}

int permissionsOf(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return -1;
    // Drops the file type: 0100644 becomes 0644.
    return status.st_mode & 07777;
}

bool isRegularFile(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
