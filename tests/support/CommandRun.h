// Runs a command line through /bin/sh and keeps what it printed.
#ifndef VAXIL_TESTS_COMMANDRUN_H
#define VAXIL_TESTS_COMMANDRUN_H

#include <string>

struct CommandRun {
    std::string output;  // standard output (add 2>&1 to the command for its errors too)
    int status;          // the exit status, or -1 when the command did not end normally
};

CommandRun runCommand(const std::string& command);

// The text in single quotes for /bin/sh.
std::string shellQuoted(const std::string& text);

#endif
