// Program entry: start-up, shut-down and the two fatal-error handlers.
#ifndef VAXIL_CORE_STARTUP_H
#define VAXIL_CORE_STARTUP_H

#include <string>

// The directory holding the program file, as argv[0] tells it.
extern std::string executableDirectory;

void findExecutableDirectory(char** argv);

// Whether the shell's memory file system is a directory with a tmpfs on it.
bool ensureTmpfs();
bool isMountPoint(const std::string& path);
void killStaleLaunchers();

// The whole visit to the menu, from start-up to hand-over; what main returns.
int runVaxil(int argc, char** argv);

#endif
