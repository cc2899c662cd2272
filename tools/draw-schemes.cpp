// draw-schemes DIR: writes the images of the shipped scheme set into the schemes tree DIR.
#include <cstdio>

#include "tools/art/SchemeArt.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s SCHEMES-DIRECTORY\n", argv[0]);
        return 2;
    }
    return drawSchemeArt(argv[1]) ? 0 : 1;
}
