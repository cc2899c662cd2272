// The console's menu files: the stock menu, its classic name and the start script.
#include "core/SystemShell.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/PathFunctions.h"
#include "core/Launch.h"
#include "core/Paths.h"
#include "core/ReplacementFile.h"

namespace {

std::string menuPathIn(const std::string& directory)
{
    return directory + "/gp2xmenu";
}

std::string classicPathIn(const std::string& directory)
{
    return directory + "/gp2xmenu_classic";
}

bool writeStartScript(ReplacementFile& script, const std::string& text)
{
    if (!script.isOpen())
        return false;
    std::fwrite(text.data(), 1, text.size(), script.stream());
    return script.finish(0755, true);
}

bool copyContent(std::FILE* source, std::FILE* target)
{
    char block[4096];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, source)) > 0) {
        if (std::fwrite(block, 1, count, target) != count)
            return false;
    }
    return !std::ferror(source);
}

// A complete, synced copy with the source's permissions, renamed into place.
bool copyFileDurably(const std::string& sourcePath, const std::string& targetPath)
{
    std::FILE* source = std::fopen(sourcePath.c_str(), "r");
    if (!source)
        return false;
    struct stat status;
    ReplacementFile target(targetPath);
    bool ok = fstat(fileno(source), &status) == 0 && target.isOpen()
        && copyContent(source, target.stream());
    std::fclose(source);
    ok = ok && target.finish(status.st_mode & 07777, true);
    return ok && target.commit();
}

bool giveClassicName(const std::string& menuPath, const std::string& classicPath)
{
    return link(menuPath.c_str(), classicPath.c_str()) == 0
        || copyFileDurably(menuPath, classicPath);
}

// What an interrupted install leaves under the names it writes before renaming.
void removeTemporaryFiles(const std::string& directory)
{
    unlink((menuPathIn(directory) + ".new").c_str());
    unlink((classicPathIn(directory) + ".new").c_str());
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool sameContent(const std::string& onePath, const std::string& otherPath)
{
    std::FILE* one = std::fopen(onePath.c_str(), "r");
    std::FILE* other = std::fopen(otherPath.c_str(), "r");
    bool same = one && other;
    while (same) {
        char oneBlock[4096];
        char otherBlock[4096];
        const size_t count = std::fread(oneBlock, 1, sizeof oneBlock, one);
        same = std::fread(otherBlock, 1, sizeof otherBlock, other) == count
            && std::memcmp(oneBlock, otherBlock, count) == 0 && !std::ferror(one)
            && !std::ferror(other);
        if (count < sizeof oneBlock)
            break;
    }
    if (one)
        std::fclose(one);
    if (other)
        std::fclose(other);
    return same;
}

// A classic name that is the menu itself, or a copy of it, is what an install cut short
// left beside the stock menu.
bool isLeftover(const struct stat& classic, const std::string& directory)
{
    const std::string menuPath = menuPathIn(directory);
    struct stat menu;
    return lstat(menuPath.c_str(), &menu) == 0
        && (sameFile(menu, classic) || sameContent(menuPath, classicPathIn(directory)));
}

// What the console can start as its menu: a regular file, executable and not empty.
bool canStartConsole(const struct stat& status)
{
    return S_ISREG(status.st_mode) && (status.st_mode & 0111) != 0 && status.st_size > 0;
}

// Seen to be still installed: the classic name is there, or the menu is not the file it
// named when that was moved. A check that cannot look trusts the rename or unlink before it.
bool stillInstalled(const struct stat& classic, bool moved, const std::string& directory)
{
    struct stat status;
    if (lstat(classicPathIn(directory).c_str(), &status) == 0)
        return true;
    return moved && lstat(menuPathIn(directory).c_str(), &status) == 0
        && !sameFile(status, classic);
}

}

std::string startScriptText(const std::string& shellProgram, const std::string& directory)
{
    const std::string quoted = shellQuote(shellProgram);
    return "#!/bin/sh\n"
           "if [ -f " + quoted + " ]; then\n"
           "    exec " + quoted + "\n"
           "else\n"
           "    cd " + directory + "\n"
           "    exec " + classicPathIn(directory) + "\n"
           "fi\n";
}

bool classicShellPresentIn(const std::string& directory)
{
    return fileExists(classicPathIn(directory));
}

bool switchToClassicShellIn(const std::string& directory)
{
    if (!classicShellPresentIn(directory))
        return false;
    setPendingLaunch(directory, classicPathIn(directory), std::vector<std::string>());
    return true;
}

bool restoreClassicShellIn(const std::string& directory)
{
    removeTemporaryFiles(directory);
    const std::string menuPath = menuPathIn(directory);
    const std::string classicPath = classicPathIn(directory);
    struct stat classic;
    if (lstat(classicPath.c_str(), &classic) != 0)
        return false;
    // A leftover is removed, not renamed: a rename between two names of one file would
    // succeed and change nothing.
    const bool leftover = isLeftover(classic, directory);
    if (!leftover && !canStartConsole(classic))
        return false;
    const int done = leftover ? unlink(classicPath.c_str())
                              : rename(classicPath.c_str(), menuPath.c_str());
    if (done != 0)
        return false;
    sync();
    return !stillInstalled(classic, !leftover, directory);
}

bool installAsDefaultShellIn(const std::string& directory, const std::string& shellProgram)
{
    removeTemporaryFiles(directory);
    if (classicShellPresentIn(directory))
        return false;
    const std::string menuPath = menuPathIn(directory);
    const std::string classicPath = classicPathIn(directory);
    ReplacementFile script(menuPath);
    if (!writeStartScript(script, startScriptText(shellProgram, directory)))
        return false;
    if (!giveClassicName(menuPath, classicPath))
        return false;
    // The classic name must be on the device before the menu can point to it.
    sync();
    if (!script.commit()) {
        unlink(classicPath.c_str());
        return false;
    }
    sync();
    return true;
}

void setDefaultLaunchIn(const std::string& directory)
{
    const std::string program = classicShellPresentIn(directory) ? classicPathIn(directory)
                                                                  : menuPathIn(directory);
    setPendingLaunch(directory, program, std::vector<std::string>());
}

void setDefaultLaunch()
{
    setDefaultLaunchIn(stockMenuDirectory);
}

bool classicShellPresent()
{
    return classicShellPresentIn(stockMenuDirectory);
}

bool switchToClassicShell()
{
    return switchToClassicShellIn(stockMenuDirectory);
}

bool restoreClassicShell()
{
    const bool restored = restoreClassicShellIn(stockMenuDirectory);
    setDefaultLaunch();
    return restored;
}

bool installAsDefaultShell()
{
    const bool installed = installAsDefaultShellIn(stockMenuDirectory, executablePath());
    setDefaultLaunch();
    return installed;
}
