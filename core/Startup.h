// The start-up steps before SDL.
#ifndef VAXIL_CORE_STARTUP_H
#define VAXIL_CORE_STARTUP_H

#include <string>

// Sets executableDirectory.
void findExecutableDirectory(char** argv);

// Whether the shell's memory file system is a directory with a tmpfs on it.
bool ensureTmpfs();
bool isMountPoint(const std::string& path);
void killStaleLaunchers();

#endif
