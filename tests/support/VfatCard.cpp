/*
 * Builds command lines for the console/vfat-card script, each public runner adding its own
 * arguments to the shared mount options, and first offers a check whose answer is kept.
 */
#include "support/VfatCard.h"

namespace {

std::string standInScript()
{
    return shellQuoted(std::string(VAXIL_SOURCE_DIR) + "/console/vfat-card");
}

CommandRun runStandIn(const std::string& mountOptions, const std::string& arguments)
{
    // Arguments are inserted unquoted so they can hold several words; callers quote what must stay
    // one.
    return runCommand(standInScript() + " --options " + shellQuoted(mountOptions) + " " + arguments + " 2>&1");
}

}

const std::string& vfatCardUnavailable()
{
    static const std::string reason = [] {
        const CommandRun check = runCommand(standInScript() + " --check 2>&1");
        if (check.status == 0)
            return std::string();
        return check.output.empty() ? std::string("console/vfat-card --check failed") : check.output;
    }();
    return reason;
}

CommandRun runOnVfatCard(const std::string& mountOptions, const std::string& command, const std::string& standIn)
{
    return runStandIn(mountOptions, standIn + " -- /bin/sh -c " + shellQuoted(command));
}

CommandRun startFromVfatCard(const std::string& mountOptions, const std::string& program, const std::string& standIn)
{
    return runStandIn(mountOptions, standIn + " --from-card -- " + shellQuoted(program));
}
