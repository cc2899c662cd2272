// A temporary directory tree for catalogue tests, removed with everything in it.
#ifndef VAXIL_TESTS_CATALOGUE_TEMPTREE_H
#define VAXIL_TESTS_CATALOGUE_TEMPTREE_H

#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds files, directories and links below a fresh directory in /tmp and deletes them in the
// destructor. Callers pass paths relative to root; file() creates the parents through directory(),
// whereas link() needs its parent to exist already.
class TempTree {
public:
    TempTree()
    {
        char pattern[] = "/tmp/vaxil-catalogue-XXXXXX";
        root = mkdtemp(pattern);
    }
    // FTW_DEPTH visits contents before their directory, so each directory is empty when its turn
    // comes. FTW_PHYS removes a link itself and does not follow it to its target.
    ~TempTree() { nftw(root.c_str(), removeOne, 64, FTW_DEPTH | FTW_PHYS); }

    std::string path(const std::string& relative) const { return root + "/" + relative; }

    // Creates the directory and every missing parent; returns its path.
    std::string directory(const std::string& relative) const
    {
        std::string full = path(relative);
        // For "a/b" this tries root/, then root/a; the mkdir after the loop makes the last part.
        // Directories that already exist just make mkdir fail, which is ignored.
        for (size_t slash = root.size() + 1; slash != std::string::npos;
             slash = full.find('/', slash + 1))
            mkdir(full.substr(0, slash).c_str(), 0755);
        mkdir(full.c_str(), 0755);
        return full;
    }

    // Writes the file, creating its directories; returns its path.
    std::string file(const std::string& relative, const std::string& content = "") const
    {
        const size_t slash = relative.rfind('/');
        if (slash != std::string::npos)
            directory(relative.substr(0, slash));
        const std::string full = path(relative);
        std::FILE* out = std::fopen(full.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), out);
        std::fclose(out);
        return full;
    }

    void link(const std::string& target, const std::string& relative) const
    {
        symlink(target.c_str(), path(relative).c_str());
    }

    std::string root;

private:
    static int removeOne(const char* path, const struct stat*, int, struct FTW*)
    {
        return std::remove(path);
    }
};

#endif
