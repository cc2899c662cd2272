// List schemes in the catalogue: which are taken, which entries of their lists are shown
// and in what order, and the search of the card list that finds each entry's file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/SchemeCatalogue.h"
#include "core/ExecutableDirectory.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Builds catalogues from schemes and entry lists written as text, and compares what they keep with
// what they show. scheme and list write files below vaxilschemes, and catalogue then reads them,
// so both must be called before it. The messages printed while a catalogue is built end up in
// output, where tests look for skipped schemes and lists read. shown turns a list into short texts
// through listedFiles. The last test leaves the catalogue out and checks CardFiles alone against a
// plain walk.
class ListSchemes : public testing::Test {
protected:
    ListSchemes()
    {
        executableDirectory = tree.path;
        tree.makeDirectory("vaxilschemes");
        card = tree.makeDirectory("card");
    }

    void scheme(const std::string& directory, const std::string& text)
    {
        tree.write("vaxilschemes/" + directory + "/scheme.txt", text);
    }

    // Each line of the text is a scheme's directory name, a tab and the full path of a file; a
    // line "end" closes the list.
    void list(const std::string& directory, const std::string& text)
    {
        tree.write("vaxilschemes/" + directory + "/entries.txt", text);
    }

    std::unique_ptr<SchemeCatalogue> catalogue()
    {
        CaptureStdout capture;
        // The capture starts before the constructor runs, because the messages about skipped
        // schemes and lists are printed there. Each call replaces the output of the one before.
        capture.start();
        std::unique_ptr<SchemeCatalogue> made(new SchemeCatalogue(card));
        output = capture.stop();
        return made;
    }

    // The shown entries of the list: "scheme path-below-card" each.
    std::vector<std::string> shown(SchemeCatalogue& catalogue, const EntryList& list)
    {
        std::vector<FileEntry> files;
        std::vector<Scheme*> owners;
        catalogue.listedFiles(list, files, owners);
        EXPECT_EQ(files.size(), owners.size());
        std::vector<std::string> texts;
        // files and owners run in parallel: owners[i] is the scheme that files[i] was listed with.
        // The double bound keeps the loop within both vectors when the size check above has
        // failed, as that check does not stop the test.
        for (size_t i = 0; i < files.size() && i < owners.size(); ++i)
            texts.push_back(owners[i]->directoryName + " " + files[i].path.substr(card.size()));
        return texts;
    }

    TempDirectory tree;
    std::string card;
    std::string output;
};

}  // namespace

TEST_F(ListSchemes, AListSchemeNeedsNoApplicationAndOnlyTheFirstOfAKindCounts)
{
    // No file on the card is called missing.gpe, which would drop an ordinary scheme. As a list
    // scheme it stays, and its application path becomes a star.
    scheme("recent", "name Recent\nlist recent\napplication missing.gpe\nextension .gba\n");
    scheme("again", "list recent\n");
    scheme("favs", "list favorites\n");
    scheme("odd", "list recently\napplication missing.gpe\n");
    scheme("plain", "extension .gpe\n");
    const std::unique_ptr<SchemeCatalogue> made = catalogue();

    // The directory listing decides which recent list is the first.
    Scheme* recent = made->recent.scheme;
    ASSERT_TRUE(recent);
    // Whichever of the two was not taken must be the one named in the message.
    const std::string second = recent->directoryName == "recent" ? "again" : "recent";
    EXPECT_NE(std::string::npos, output.find("Skipping scheme " + second + ": a second recent list.\n"))
        << output;
    EXPECT_EQ("*", recent->applicationPath);
    EXPECT_EQ("favs", made->favourites.scheme->directoryName);
    std::set<std::string> names;
    for (const Scheme* s : made->schemes)
        names.insert(s->directoryName);
    // A value that is no kind of list makes no list scheme: "odd" needs its application.
    EXPECT_EQ((std::set<std::string>{recent->directoryName, "favs", "plain"}), names);
    // Addresses are compared: the answer is the catalogue's own list, not a copy, and null for a
    // scheme that shows no list.
    EXPECT_EQ(made->listShownBy(recent), &made->recent);
    EXPECT_EQ(made->listShownBy(made->findScheme("plain")), nullptr);
}

TEST_F(ListSchemes, WithoutListSchemesNoListIsReadOrShown)
{
    scheme("plain", "extension .gpe\n");
    // A well-formed entries file beside an ordinary scheme must be left alone, so the message
    // about reading a list may not appear.
    list("plain", "plain\t/x\nend\n");
    const std::unique_ptr<SchemeCatalogue> made = catalogue();
    EXPECT_EQ(std::string::npos, output.find("Reading list")) << output;
    EXPECT_FALSE(made->recent.scheme);
    EXPECT_FALSE(made->favourites.scheme);
    EXPECT_EQ(0u, made->recent.size());
}

// Hidden entries stay in the list; the favourites come in the order of the card list
// (names, then paths), each once; the recent list in its own order.
TEST_F(ListSchemes, EntriesOfMissingFilesOrSchemesAreHiddenAndTheRestOrdered)
{
    // a.gba lies in two directories, so that the order of equal names by path shows as well.
    for (const char* file : {"roms/b.gba", "roms/a.gba", "more/a.gba", "games/z.gpe"})
        tree.write(std::string("card/") + file);
    scheme("emu", "application *\nextension .gba\n");
    scheme("games", "extension .gpe\n");
    scheme("recent", "list recent\n");
    scheme("favs", "list favourites\n");
    const std::string c = card;
    // Seven lines, of which b.gba with emu comes twice, leave six entries. Three of these are
    // hidden: gone.gba is not on the card, no scheme is called gone, and recent is itself a list
    // scheme. What remains is b.gba, z.gpe and a.gba, in the order of the file.
    list("recent", "emu\t" + c + "/roms/b.gba\nemu\t" + c + "/gone.gba\ngone\t" + c + "/roms/a.gba\n"
                   "recent\t" + c + "/roms/a.gba\ngames\t" + c + "/games/z.gpe\nemu\t" + c + "/roms/b.gba\n"
                   "emu\t" + c + "/roms/a.gba\nend\n");
    // Here the repeated b.gba line stays in the list, hence seven entries, and is left out only
    // when shown. The games entry for a .gba file is shown although that scheme's extension is
    // .gpe: a listed entry is not filtered by extension. The same file may appear once for each
    // scheme.
    list("favs", "games\t" + c + "/games/z.gpe\nemu\t" + c + "/roms/b.gba\nemu\t" + c + "/roms/a.gba\n"
                 "games\t" + c + "/roms/a.gba\nemu\t" + c + "/more/a.gba\nemu\tgone.gba\n"
                 "emu\t" + c + "/roms/b.gba\nend\n");
    const std::unique_ptr<SchemeCatalogue> made = catalogue();

    EXPECT_EQ((std::vector<std::string>{"emu /roms/b.gba", "games /games/z.gpe", "emu /roms/a.gba"}),
              shown(*made, made->recent));
    EXPECT_EQ(6u, made->recent.size()) << "read once each, hidden ones kept";
    EXPECT_EQ((std::vector<std::string>{"emu /more/a.gba", "emu /roms/a.gba", "games /roms/a.gba",
                                        "emu /roms/b.gba", "games /games/z.gpe"}),
              shown(*made, made->favourites));
    EXPECT_EQ(7u, made->favourites.size());
}

TEST_F(ListSchemes, ARecentListFileKeepsItsFirstThirtyDistinctEntries)
{
    scheme("recent", "list recent\n");
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "emu\t/mnt/sd/" + std::to_string(i / 2 * 2) + "\n";
    list("recent", text + "end\n");
    const std::unique_ptr<SchemeCatalogue> made = catalogue();
    ASSERT_EQ(20u, made->recent.size());
    // The text still has no end line, since that was added only to what was written. With 40
    // further paths there are 60 distinct entries; the first 20 and then 100 to 109 fill the
    // thirty places, which puts 109 at index 29.
    for (int i = 0; i < 40; ++i)
        text += "emu\t/mnt/sd/" + std::to_string(100 + i) + "\n";
    list("recent", text + "end\n");
    const std::unique_ptr<SchemeCatalogue> longer = catalogue();
    ASSERT_EQ(30u, longer->recent.size());
    EXPECT_EQ("/mnt/sd/0", longer->recent.at(0).path);
    EXPECT_EQ("/mnt/sd/38", longer->recent.at(19).path);
    EXPECT_EQ("/mnt/sd/109", longer->recent.at(29).path);
}

// Equal names in several directories, directories that are prefixes of others, and paths
// that differ only after the name's position: the search finds exactly what a walk finds.
TEST(CardFilesFind, FindsEveryFileAndNothingElse)
{
    CardFiles files;
    // The byte E9 and the capital A check that sorting and searching agree on the order of bytes
    // above 127 and of letter case.
    const std::vector<std::pair<std::string, std::string>> added = {
        {"/mnt/sd", "a.gba"}, {"/mnt/sd/a", "a.gba"}, {"/mnt/sd/ab", "a.gba"}, {"/mnt/sd/a/b", "a.gba"},
        {"/mnt/sd/a", "b.gba"}, {"/mnt/sd/\xE9", "a.gba"}, {"/mnt/sd/A", "a.gba"}, {"/mnt/sd/a", "a.gbaa"},
        {"/mnt/sd/x", "Z"}, {"/mnt/sd/x y", "a.gba"}};
    for (const auto& file : added)
        files.add(file.first, file.second);
    // Positions are those of the sorted list, so the sort comes before both the search and the
    // walk it is compared with.
    files.sortInCardOrder();

    // Paths that must not be found: a shortened name, a directory, a bare name, nothing at all, a
    // trailing slash, a name that exists only in another directory, and z where the card has Z.
    std::vector<std::string> asked = {"/mnt/sd/a.gb", "/mnt/sd/b/a.gba", "/mnt/sd/a/b", "a.gba",
                                      "", "/mnt/sd/a/", "/mnt/sd/ab/a.gbaa", "/mnt/sd/x/z"};
    for (size_t i = 0; i < files.size(); ++i)
        asked.push_back(files.path(i));
    for (const std::string& path : asked) {
        // The size stands for not found. The added paths are all different, so at most one
        // position can replace it.
        size_t walked = files.size();
        for (size_t i = 0; i < files.size(); ++i)
            walked = files.path(i) == path ? i : walked;
        // Far beyond the ten files, so a search that reports success without setting the position
        // is noticed.
        size_t position = 12345;
        const bool found = files.find(path.data(), path.size(), position);
        EXPECT_EQ(walked != files.size(), found) << path;
        if (found)
            EXPECT_EQ(walked, position) << path;
    }
}
