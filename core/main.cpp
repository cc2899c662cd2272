// Entry point of the shell.
#include "core/Startup.h"

int main(int argc, char** argv)
{
    return runVaxil(argc, argv);
}
