// Calls installAsDefaultShell() on the console's fixed paths and prints its answer and what
// leaving the shell would start afterwards; run only inside the console stand-in.
#include <cstdio>

#include "core/Launch.h"
#include "core/SystemShell.h"

int main()
{
    std::printf("installAsDefaultShell returned %s\n", installAsDefaultShell() ? "true" : "false");
    std::printf("leaving starts %s in %s\n", pendingLaunch.program.c_str(),
                pendingLaunch.workingDirectory.c_str());
    return 0;
}
