// The executable directory from argv[0], and telling mount points from directories.
#include <string>

#include <gtest/gtest.h>

#include "core/ExecutableDirectory.h"
#include "core/Startup.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Checks two startup helpers: findExecutableDirectory, which cuts argv[0] at its last separator
// and leaves the result in the global executableDirectory, and isMountPoint, tried on real paths
// of the running system.
TEST(Startup, ExecutableDirectoryFromProgramName)
{
    struct Case { std::string argv0; std::string directory; };
    // Slash and backslash both separate, and the later one wins: "a/b\c" is cut at the backslash
    // and gives "a/b".
    const Case cases[] = {
        {"vaxil.gpe", "."},
        {"/vaxil.gpe", "."},
        {"/mnt/sd/vaxil/vaxil.gpe", "/mnt/sd/vaxil"},
        {"./vaxil.gpe", "."},
        {"sd\\vaxil\\vaxil.gpe", "sd\\vaxil"},
        {"a/b\\c", "a/b"},
    };
    for (const Case& c : cases) {
        std::string argv0 = c.argv0;
        char* argv[] = {&argv0[0], nullptr};
        CaptureStdout capture;
        capture.start();
        findExecutableDirectory(argv);
        EXPECT_EQ(capture.stop(), "Determining executable directory... ok.\n");
        EXPECT_EQ(executableDirectory, c.directory) << c.argv0;
    }
}

TEST(Startup, MountPoints)
{
    TempDirectory dir;
    writeFile(dir.file("file"), "x");
    // The root is its own parent, so comparing it with its parent directory cannot show that it is
    // a mount point.
    EXPECT_TRUE(isMountPoint("/"));
    EXPECT_TRUE(isMountPoint("/proc"));
    EXPECT_FALSE(isMountPoint(dir.path));
    EXPECT_FALSE(isMountPoint(dir.file("file")));
    EXPECT_FALSE(isMountPoint(dir.file("missing")));
}

}
