// The pending launch and the hand-over that replaces the shell's process by it.
#ifndef VAXIL_CORE_LAUNCH_H
#define VAXIL_CORE_LAUNCH_H

#include <string>

#include "core/PendingLaunch.h"

// The word as shell text that /bin/sh reads back as exactly one word equal to it.
std::string shellQuote(const std::string& word);

// The quoted program followed by its quoted arguments, from pendingLaunch.
std::string buildCommandLine();

// The program's own absolute path: the target of /proc/self/exe, or the
// remembered program name when that link cannot be read.
std::string executablePath();
// Keeps argv[0], made absolute against the current directory, for executablePath.
void rememberProgramName(const std::string& argv0);
// The whole target of the symbolic link at linkPath, however long, or the
// remembered program name when the link cannot be read.
std::string executablePathFrom(const std::string& linkPath);

// The four lines of the launch script: commandLine with its output sent to the
// two capture files, then restartProgram started with the command's exit status.
std::string launchScriptText(const std::string& commandLine, const std::string& stdoutPath,
                             const std::string& stderrPath, const std::string& restartProgram);

// Writes the launch script at its fixed path; true when written and executable.
bool writeLaunchScript(const std::string& commandLine);
// The same at scriptPath: a new file beside it, renamed into place when complete.
bool writeLaunchScriptAt(const std::string& scriptPath, const std::string& commandLine);

// Replaces the process by the pending launch; returns only when that failed.
void handOver();

#endif
