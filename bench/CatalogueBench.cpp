// Builds cards of generated files and runs the card walk and sort over them, for
// the benchmark script to count system calls and instructions.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "catalogue/CardScan.h"
#include "catalogue/PathFunctions.h"
#include "catalogue/SchemeCatalogue.h"
#include "core/ExecutableDirectory.h"

namespace {

const char* const words[] = {
    "super", "mega", "Final", "quest", "star", "dragon", "Puzzle", "racer", "space",
    "knight", "Castle", "river", "moon", "shadow", "ninja", "tower", "Island", "blast",
    "metal", "storm", "jungle", "Pixel", "galaxy", "city", "zone", "hero", "magic",
    "legend", "turbo", "crystal", "Ocean", "forest", "robot", "wizard", "dungeon", "rally",
};
const size_t wordCount = sizeof words / sizeof *words;

// A fixed pseudo-random sequence, so every run builds the same card.
unsigned int nextRandom()
{
    static unsigned int state = 12345;
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xFFFFFF;
}

std::string word()
{
    return words[nextRandom() % wordCount];
}

std::string number(unsigned int value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", digits, value);
    return text;
}

// The kinds of directories a handheld's card holds, each with its kind of file names.
struct Kind {
    const char* top;
    std::string (*fileName)(unsigned int index);
};

std::string photoName(unsigned int index)
{
    return (index % 2 ? "IMG_" : "DSC0") + number(index % 10000, 4) + (index % 3 ? ".JPG" : ".jpg");
}

std::string songName(unsigned int index)
{
    return number(index % 20 + 1, 2) + " - " + word() + " " + word() + ".mp3";
}

std::string romName(unsigned int index)
{
    const char* const endings[] = {" (U).gba", " (E) [!].nes", ".zip", ".sav", " 2.gba", ".smc"};
    std::string name = word();
    if (index % 3)
        name += " " + word();
    return name + endings[nextRandom() % 6];
}

std::string emulatorName(unsigned int index)
{
    const char* const endings[] = {".gpe", ".cfg", ".txt", ".ini", ".gpu"};
    return word() + (index % 4 ? "" : "_" + number(index % 100, 2)) + endings[nextRandom() % 5];
}

std::string videoName(unsigned int index)
{
    return word() + " " + word() + " part " + number(index % 9 + 1, 1) + ".avi";
}

std::string documentName(unsigned int index)
{
    return (index % 5 ? word() : "." + word()) + (index % 2 ? ".txt" : "");
}

const Kind kinds[] = {
    {"photos", photoName}, {"music", songName}, {"games", romName}, {"Roms", romName},
    {"emus", emulatorName}, {"video", videoName}, {"docs", documentName},
};
const size_t kindCount = sizeof kinds / sizeof *kinds;

void makeDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// Creates the file; false when it exists already.
bool touch(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file)
        std::fclose(file);
    return true;
}

// Directory index of the card, one to three levels below the top of its kind.
std::string directoryPath(const std::string& card, unsigned int index)
{
    std::string path = card + "/" + kinds[index % kindCount].top + "/" + word() + " " + number(index, 1);
    if (index % 3 == 0)
        path += "/disc " + number(index % 4, 1);
    return path;
}

// Files files spread over the directories; one in ten has an icon beside it,
// counted among the files.
int generate(const std::string& card, unsigned int files, unsigned int directories)
{
    std::vector<std::string> places;
    for (unsigned int i = 0; i < directories; ++i) {
        places.push_back(directoryPath(card, i));
        makeDirectories(places.back());
    }
    unsigned int made = 0;
    for (unsigned int i = 0; made < files; ++i) {
        const unsigned int place = i % directories;
        const std::string name = kinds[place % kindCount].fileName(i / directories + place);
        if (!touch(places[place] + "/" + name))
            continue;
        ++made;
        const size_t dot = name.rfind('.');
        if (i % 10 == 0 && made < files && dot != std::string::npos && dot > 0
            && touch(places[place] + "/" + name.substr(0, dot) + ".png"))
            ++made;
    }
    const std::string schemes = card + ".exe/vaxilschemes/all";
    makeDirectories(schemes);
    touch(schemes + "/scheme.txt");
    return 0;
}

// walk: the card walk with its icon tests, in walk order; catalogue: the catalogue
// built over the card, which walks and sorts it; lookups: the catalogue and then one
// access() per file for its icon, as a walk that looks every icon up does; none:
// neither, for the baseline.
int run(const std::string& mode, const std::string& card)
{
    size_t count = 0;
    if (mode == "walk") {
        std::vector<FileEntry> files;
        scanDirectory(files, card);
        count = files.size();
    } else if (mode == "catalogue") {
        executableDirectory = card + ".exe";
        SchemeCatalogue catalogue(card);
        count = catalogue.getCardFiles().size();
    } else if (mode == "lookups") {
        executableDirectory = card + ".exe";
        SchemeCatalogue catalogue(card);
        const CardFiles& files = catalogue.getCardFiles();
        for (size_t i = 0; i < files.size(); ++i)
            fileExists(stripExtension(files.path(i)) + ".png");
        count = files.size();
    }
    std::printf("%u\n", static_cast<unsigned int>(count));
    return 0;
}

}

int main(int argc, char** argv)
{
    const std::string usage = "usage: catalogue_bench generate CARD FILES DIRECTORIES\n"
                              "       catalogue_bench none|walk|catalogue|lookups CARD\n";
    if (argc == 5 && std::string(argv[1]) == "generate")
        return generate(argv[2], std::strtoul(argv[3], 0, 10), std::strtoul(argv[4], 0, 10));
    if (argc == 3)
        return run(argv[1], argv[2]);
    std::fputs(usage.c_str(), stderr);
    return 2;
}
