// The launch script the shell writes, as the tests expect it byte for byte.
#ifndef VAXIL_TESTS_EXPECTEDLAUNCHSCRIPT_H
#define VAXIL_TESTS_EXPECTEDLAUNCHSCRIPT_H

#include <string>

// commandLine with its output captured in the two files of /tmp/shm_vaxil, then
// quotedRestart (the shell's own path as shell text) started with the exit status.
std::string expectedLaunchScript(const std::string& commandLine, const std::string& quotedRestart);

#endif
