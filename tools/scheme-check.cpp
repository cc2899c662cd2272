// scheme-check [-v] SCHEMES-DIR [CARD-DIR]: tells a scheme author what the shell
// would show of a schemes tree, and why a scheme or an image would not show.
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "catalogue/PathFunctions.h"
#include "tools/check/SchemeCheck.h"

namespace {

int usage(const char* program)
{
    std::fprintf(stderr,
                 "Usage: %s [-v] SCHEMES-DIRECTORY [CARD-DIRECTORY]\n"
                 "Reports, for every scheme, whether the shell would show it and where its\n"
                 "images and colours come from. CARD-DIRECTORY is the card's folder on this\n"
                 "computer, seen as the shell sees it at /mnt/sd; without it, applications and\n"
                 "the files that extensions list are not checked. -v also prints the shell's\n"
                 "own progress lines. A tree without a \"_\" folder is checked with the shipped\n"
                 "one, and a folder holding a scheme.txt as the one scheme of a tree, as make\n"
                 "preview runs them. Each mistake is a \"problem:\" line; exit status 1 when\n"
                 "there is one.\n",
                 program);
    return 2;
}

// Sends standard output to /dev/null until restore(): the readers log every file they open.
class QuietStdout {
public:
    QuietStdout() : saved(-1)
    {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0)
            return;
        saved = dup(1);
        dup2(null, 1);
        close(null);
    }
    void restore()
    {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
            saved = -1;
        }
    }

private:
    int saved;
};

// The shipped "_" of the build this program belongs to: BUILD/vaxilschemes/_ beside
// BUILD/tools/scheme-check; "" when it is not there.
std::string shippedShared()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    const std::string shared = directoryOf(directoryOf(std::string(path, length))) + "/vaxilschemes/_";
    return isDirectory(shared) ? shared : "";
}

}

int main(int argc, char** argv)
{
    bool verbose = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-v") == 0) {
        verbose = true;
        first = 2;
    }
    if (argc - first < 1 || argc - first > 2)
        return usage(argv[0]);
    const std::string card = argc - first == 2 ? argv[first + 1] : "";
    CheckReport report;
    if (verbose) {
        report = checkSchemes(argv[first], card, shippedShared());
        std::puts("");
    } else {
        QuietStdout quiet;
        report = checkSchemes(argv[first], card, shippedShared());
        quiet.restore();
    }
    std::fputs(report.text.c_str(), stdout);
    return report.problems == 0 ? 0 : 1;
}
