// When the interruption test starts this binary under strace with
// VAXIL_TEST_PROBE set, it performs that one menu-file operation before the
// test framework starts and exits: 0 when the operation returned true, 1 when false.
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/SystemShell.h"

namespace {

int runRequestedOperation()
{
    const char* operation = std::getenv("VAXIL_TEST_PROBE");
    const char* directory = std::getenv("VAXIL_TEST_PROBE_DIR");
    const char* shellProgram = std::getenv("VAXIL_TEST_PROBE_SHELL");
    if (!operation || !directory || !shellProgram)
        return 0;
    bool done = false;
    if (std::string(operation) == "install")
        done = installAsDefaultShellIn(directory, shellProgram);
    else if (std::string(operation) == "restore")
        done = restoreClassicShellIn(directory);
    else
        _exit(2);
    _exit(done ? 0 : 1);
}

const int probeRun = runRequestedOperation();

}
