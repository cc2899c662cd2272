// Runs the card walk where a test cannot run itself: on a card inside the vfat stand-in
// (console/vfat-card), or under strace with faults injected.
//   card_probe icons ROOT   makes the icon table below ROOT, walks it and prints each file
//                           whose icon path differs from one access() per file's (status 1
//                           then), and whether lookups there fold case
//   card_probe walk DIR     prints each file the walk finds: path, tab, icon path
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/CardScan.h"
#include "support/IconTable.h"

namespace {

int checkIcons(const std::string& root)
{
    if (!dropModeOverride()) {
        std::puts("cannot drop the capabilities that ignore file modes");
        return 1;
    }
    const IconTableRun run = runIconTable(root);
    for (const std::string& what : run.notHeld)
        std::printf("not on this file system: %s\n", what.c_str());
    for (const std::string& mismatch : run.mismatches)
        std::printf("MISMATCH %s\n", mismatch.c_str());
    std::puts(lookedUpIcon(root + "/case/Game.gpe").empty() ? "lookups here are exact" : "lookups here fold case");
    std::printf("%zu files, %zu cases, %zu mismatches\n", run.files.size(), run.casePaths.size(),
                run.mismatches.size());
    return run.mismatches.empty() && run.files.size() > 200 ? 0 : 1;
}

int walk(const std::string& directory)
{
    std::vector<FileEntry> files;
    scanDirectory(files, directory);
    for (const FileEntry& entry : files)
        std::printf("%s\t%s\n", entry.path.c_str(), entry.iconPath.c_str());
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "icons") == 0)
        return checkIcons(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "walk") == 0)
        return walk(argv[2]);
    std::fprintf(stderr, "usage: card_probe icons ROOT | walk DIRECTORY\n");
    return 2;
}
