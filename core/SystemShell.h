// Installing the shell as the console's default menu, and undoing it.
#ifndef VAXIL_CORE_SYSTEMSHELL_H
#define VAXIL_CORE_SYSTEMSHELL_H

#include <string>

// What leaving the shell starts: the stock menu, under the classic shell's name while
// the shell is installed. Installing and restoring set it again, whatever their result.
void setDefaultLaunch();

bool classicShellPresent();
bool switchToClassicShell();
bool restoreClassicShell();
bool installAsDefaultShell();

// The same operations on the menu files of another directory (the console's is
// /usr/gp2x). The directory is written into the start script as it is: it must
// be a plain path.
void setDefaultLaunchIn(const std::string& directory);
bool classicShellPresentIn(const std::string& directory);
bool switchToClassicShellIn(const std::string& directory);
// When the classic name is the menu's own file or holds the same bytes (an install
// cut short), it is removed. Otherwise the classic shell is renamed onto the menu in
// one step, so the menu is never missing, but only when it is a regular, executable,
// non-empty file: anything else changes nothing and gives false. True only when the
// classic name is gone afterwards and, after a rename, the menu is the file it named.
bool restoreClassicShellIn(const std::string& directory);
// The start script is completed and synced beside the menu and the stock menu
// gets its classic name (a hard link, or a synced copy) before the script is
// renamed over the menu. On any failure nothing is renamed, what was made is
// removed, and the result is false.
// Both operations first remove what an interrupted install left under its
// temporary names.
bool installAsDefaultShellIn(const std::string& directory, const std::string& shellProgram);

// The seven lines that start shellProgram when it exists and the classic shell otherwise.
std::string startScriptText(const std::string& shellProgram, const std::string& directory);

#endif
