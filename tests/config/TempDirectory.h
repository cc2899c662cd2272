// A private temporary directory for one test, removed with everything in it.
#ifndef VAXIL_TESTS_CONFIG_TEMPDIRECTORY_H
#define VAXIL_TESTS_CONFIG_TEMPDIRECTORY_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

class TempDirectory {
public:
    TempDirectory()
    {
        char pattern[] = "/tmp/vaxil-config-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot create a temporary directory");
        path = pattern;
    }
    ~TempDirectory() { std::filesystem::remove_all(path); }

    std::string file(const std::string& name) const { return path + "/" + name; }

    // Writes the bytes exactly (zero bytes included) and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out << bytes;
        return file(name);
    }

    std::string makeFifo(const std::string& name) const
    {
        if (mkfifo(file(name).c_str(), 0600) != 0)
            throw std::runtime_error("cannot create a FIFO");
        return file(name);
    }

    std::string makeDirectory(const std::string& name) const
    {
        std::filesystem::create_directories(file(name));
        return file(name);
    }

    std::string path;
};

// Kills the test binary if a call meant to return at once blocks instead.
class BlockingGuard {
public:
    explicit BlockingGuard(unsigned int seconds) { alarm(seconds); }
    ~BlockingGuard() { alarm(0); }
};

#endif
