// draw-scheme-guide DIR: writes the background templates and the geometry picture into DIR.
#include <cstdio>

#include "tools/guide/SchemeGuide.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    return drawSchemeGuide(argv[1]) ? 0 : 1;
}
