// The console's menu files: the stock menu, its classic name and the start script.
#include "core/SystemShell.h"

#include <cstdio>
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

// Seen to be still installed: the classic name is there, or the menu is not the
// file it named. A check that cannot look trusts the rename or unlink before it.
bool stillInstalled(const struct stat& classic, const std::string& directory)
{
    struct stat status;
    if (lstat(classicPathIn(directory).c_str(), &status) == 0)
        return true;
    return lstat(menuPathIn(directory).c_str(), &status) == 0 && !sameFile(status, classic);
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
    struct stat menu;
    if (lstat(classicPath.c_str(), &classic) != 0)
        return false;
    // rename between two names of one file succeeds and changes nothing.
    const bool oneFile = lstat(menuPath.c_str(), &menu) == 0 && sameFile(menu, classic);
    const int moved = oneFile ? unlink(classicPath.c_str())
                              : rename(classicPath.c_str(), menuPath.c_str());
    if (moved != 0)
        return false;
    sync();
    return !stillInstalled(classic, directory);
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
