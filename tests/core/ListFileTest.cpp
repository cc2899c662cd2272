// Writing a list file: the whole text through a new file renamed into place, and a card
// that will not take it leaving the old file as it was, each with its progress line.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/EntryList.h"
#include "catalogue/Scheme.h"
#include "config/ResourcePath.h"
#include "core/ListFile.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Writes a favourites list through writeEntryList into a scheme directory of its own and compares
// the result, the progress line and the file left behind. The constructor points the global
// schemesDirectory at the temporary tree and creates the scheme file before it builds the Scheme,
// which is looked up there by name. Each test then plants an old list and something at the
// temporary name, and calls write.
class ListFileTest : public testing::Test {
protected:
    ListFileTest()
    {
        schemesDirectory = tree.path;
        tree.write("favs/scheme.txt", "list favourites\n");
        CaptureStdout quiet;
        quiet.start();
        scheme.reset(new Scheme("favs"));
        quiet.stop();
        list.scheme = scheme.get();
        list.append({"emu", "/mnt/sd/a b.gba"});
        // A tab and a line feed in the path make the comparison with fileText cover characters
        // that could break a line-based file.
        list.append({"emu", "/mnt/sd/t\tn\n.gba"});
    }

    bool write(std::string& output)
    {
        CaptureStdout capture;
        capture.start();
        const bool written = writeEntryList(list);
        output = capture.stop();
        return written;
    }

    // Members are destroyed in reverse order, so the list goes before the scheme it points to, and
    // the directory goes last.
    TempDirectory tree;
    std::unique_ptr<Scheme> scheme;
    EntryList list{FavouritesList};
};

}  // namespace

TEST_F(ListFileTest, TheWholeListReplacesTheFile)
{
    tree.write("favs/entries.txt", "old\nend\n");
    tree.write("favs/entries.txt.new", "left over from a cut");
    std::string output;
    EXPECT_TRUE(write(output));
    EXPECT_EQ("Writing list " + tree.file("favs/entries.txt") + "...ok.\n", output);
    EXPECT_EQ(list.fileText(), readFile(tree.file("favs/entries.txt")));
    EXPECT_FALSE(isRegularFile(tree.file("favs/entries.txt.new")));
}

TEST_F(ListFileTest, ACardThatWillNotTakeItKeepsTheOldFile)
{
    tree.write("favs/entries.txt", "old\nend\n");
    // A directory that is not empty can be neither opened for writing nor replaced by a rename, so
    // the new text has nowhere to go and the old list must survive.
    tree.write("favs/entries.txt.new/blocking", "a directory holding a file stands in the way");
    std::string output;
    EXPECT_FALSE(write(output));
    EXPECT_EQ("Writing list " + tree.file("favs/entries.txt") + "...failed.\n", output);
    EXPECT_EQ("old\nend\n", readFile(tree.file("favs/entries.txt")));
}
