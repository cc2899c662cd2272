/*
 * Runs a command with popen, reads its output to the end and then takes its status from pclose;
 * shellQuoted prepares text for such a command.
 */
#include "support/CommandRun.h"

#include <cstdio>

#include <sys/wait.h>

CommandRun runCommand(const std::string& command)
{
    CommandRun run{std::string(), -1};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char block[4096];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, pipe)) > 0)
        run.output.append(block, count);
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    // it's becomes 'it'\''s': close, escaped quote, reopen.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
