// Calls installAsDefaultShell() on the console's fixed paths and prints its answer; run only
// inside the console stand-in.
#include <cstdio>

#include "core/SystemShell.h"

int main()
{
    std::printf("installAsDefaultShell returned %s\n", installAsDefaultShell() ? "true" : "false");
    return 0;
}
