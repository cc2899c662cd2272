// Clearing the shell's own names: what goes, what stays, and that links are never followed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/ShmFiles.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// Plants one kind of file system object at a name, runs one of the two removers on it, and checks
// whether the name is still there and whether a file outside it is unharmed. A table row supplies
// the planting function and the expected outcome, and the test runs the whole table once for each
// remover, with a fresh directory every time.
struct Planted {
    const char* name;
    void (*plant)(const TempDirectory& dir, const std::string& name);
    bool keptUnlessAny;  // what removeUnlessRegularFile leaves in place
};

const Planted planted[] = {
    {"regular file", [](const TempDirectory& d, const std::string& n) { d.write(n, "text"); }, true},
    {"directory tree",
     [](const TempDirectory& d, const std::string& n) {
         // The links sit inside the tree as well, so a recursive removal that followed them would
         // reach the outside file.
         d.write(n + "/a/b/file", "x");
         d.makeFifo(n + "/fifo");
         d.makeLink(d.file("outside"), n + "/a/to-outside");
         d.makeLink(d.file("outside/kept"), n + "/to-file");
     },
     false},
    {"link to a directory",
     [](const TempDirectory& d, const std::string& n) { d.makeLink(d.file("outside"), n); }, false},
    {"link to a file",
     [](const TempDirectory& d, const std::string& n) { d.makeLink(d.file("outside/kept"), n); },
     false},
    {"dangling link",
     [](const TempDirectory& d, const std::string& n) { d.makeLink(d.file("nowhere"), n); }, false},
    {"fifo", [](const TempDirectory& d, const std::string& n) { d.makeFifo(n); }, false},
};

TEST(ShmFiles, RemovesWhatIsNotARegularFileAndNothingOutside)
{
    for (bool any : {false, true}) {
        for (const Planted& c : planted) {
            SCOPED_TRACE(std::string(c.name) + (any ? ", removeAnyFile" : ""));
            TempDirectory dir;
            // Written before planting, so that the links made to it really resolve.
            dir.write("outside/kept", "precious");
            c.plant(dir, "name");
            if (any)
                removeAnyFile(dir.file("name"));
            else
                removeUnlessRegularFile(dir.file("name"));
            const bool kept = !any && c.keptUnlessAny;
            // symlink_status looks at the link itself; following it would report a dangling link
            // as gone even when it had been left in place.
            EXPECT_EQ(fs::exists(fs::symlink_status(dir.file("name"))), kept);
            EXPECT_EQ(readFile(dir.file("outside/kept")), "precious");
        }
    }
}

// A missing name must neither raise an error nor leave anything new in the directory.
TEST(ShmFiles, NothingThereIsNothingToDo)
{
    TempDirectory dir;
    removeUnlessRegularFile(dir.file("missing"));
    removeAnyFile(dir.file("missing"));
    EXPECT_TRUE(fs::is_empty(dir.path));
}

}
