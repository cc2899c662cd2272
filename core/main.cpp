// Entry point of the shell.
#include "core/Entry.h"

int main(int argc, char** argv)
{
    return runVaxil(argc, argv);
}
