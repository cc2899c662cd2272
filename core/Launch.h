// The pending launch and the hand-over that replaces the shell's process by it.
#ifndef VAXIL_CORE_LAUNCH_H
#define VAXIL_CORE_LAUNCH_H

#include <string>
#include <vector>

struct LaunchRequest {
    std::string workingDirectory;
    std::string program;
    std::vector<std::string> argumentList;  // without the program itself
};

// What runs when the shell hands over; replaced only through setPendingLaunch.
extern LaunchRequest pendingLaunch;

void setPendingLaunch(const std::string& workingDirectory, const std::string& program,
                      const std::vector<std::string>& argumentList);

// The word as shell text that /bin/sh reads back as exactly one word equal to it.
std::string shellQuote(const std::string& word);

// The quoted program followed by its quoted arguments, from pendingLaunch.
std::string buildCommandLine();

// The program's own absolute path.
std::string executablePath();

// Writes the launch script at its fixed path; true when written and executable.
bool writeLaunchScript(const std::string& commandLine);

// Replaces the process by the pending launch; returns only when that failed.
void handOver();

#endif
