// The catalogue over a schemes tree and a card: scheme order, the card list, shared resources.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <SDL/SDL_ttf.h>
#include <dirent.h>

#include "catalogue/SchemeCatalogue.h"
#include "config/ResourcePath.h"
#include "core/ExecutableDirectory.h"
#include "support/TempDirectory.h"

namespace {

// Builds catalogues over a temporary schemes tree and card, and checks which schemes they keep,
// when the card is scanned and how shared colours, images and fonts are loaded. The constructor
// sets executableDirectory, through which the catalogue finds the schemes, so each test writes its
// schemes before it builds one. Since the catalogue keeps the order in which the file system lists
// directories, expectations are taken from listingOrder or compared as sets. Files written after
// construction show what is loaded on demand and what is kept.
class CatalogueTest : public testing::Test {
protected:
    CatalogueTest()
    {
        executableDirectory = tree.path;
        schemes = tree.makeDirectory("vaxilschemes");
        card = tree.makeDirectory("card");
    }

    void scheme(const std::string& directory, const std::string& text)
    {
        tree.write("vaxilschemes/" + directory + "/scheme.txt", text);
    }

    static std::vector<std::string> directoryNames(const SchemeCatalogue& catalogue)
    {
        std::vector<std::string> names;
        for (const Scheme* s : catalogue.schemes)
            names.push_back(s->directoryName);
        return names;
    }

    // The names of the schemes directory in the order the file system lists them.
    std::vector<std::string> listingOrder(const std::set<std::string>& kept) const
    {
        std::vector<std::string> names;
        DIR* directory = opendir(schemes.c_str());
        // The order of readdir is up to the file system, so it is asked for here instead of being
        // written into the test. The set leaves out "." and ".." and the directories that the
        // catalogue should refuse.
        while (struct dirent* entry = readdir(directory)) {
            if (kept.count(entry->d_name))
                names.push_back(entry->d_name);
        }
        closedir(directory);
        return names;
    }

    TempDirectory tree;
    std::string schemes;
    std::string card;
};

}

TEST_F(CatalogueTest, SchemesComeInListingOrderWithoutSkippedAndDroppedOnes)
{
    tree.write("card/emus/emu.gpe");
    // Only the exact name "_" is set apart for shared resources; _x and x_ are ordinary schemes,
    // and so is a directory whose name starts with a dot.
    const std::set<std::string> accepted = {"zeta", "alpha", "_x", "x_", ".hidden",
                                            "with blank", "found", "unreadable"};
    for (const std::string& name : accepted) {
        if (name != "unreadable")
            scheme(name, name == "found" ? "application emu.gpe\n" : "name " + name + "\n");
    }
    // From here on come those to be left out: the shared directory, a scheme whose application is
    // not on the card, a directory without scheme.txt and a plain file.
    scheme("_", "name shared\n");
    scheme("dropped", "application missing.gpe\n");
    tree.makeDirectory("vaxilschemes/noscheme");
    tree.write("vaxilschemes/plainfile", "application x\n");
    // A directory in place of scheme.txt exists but gives no lines to read. The scheme is still
    // accepted, with the star as its application.
    tree.makeDirectory("vaxilschemes/unreadable/scheme.txt");

    SchemeCatalogue catalogue(card);

    EXPECT_EQ(tree.path + "/vaxilschemes", schemesDirectory);
    const std::vector<std::string> expected = listingOrder(accepted);
    // Stops here if the listing lacks an accepted name, so that the comparison below cannot pass
    // with schemes missing on both sides.
    ASSERT_EQ(accepted.size(), expected.size());
    EXPECT_EQ(expected, directoryNames(catalogue));
    EXPECT_EQ(card + "/emus/emu.gpe", catalogue.findScheme("found")->applicationPath);
    EXPECT_EQ("*", catalogue.findScheme("unreadable")->applicationPath);
}

TEST_F(CatalogueTest, CardIsNotScannedWithoutACandidateScheme)
{
    tree.write("card/a.gpe");
    scheme("_", "");
    tree.makeDirectory("vaxilschemes/noscheme");
    {
        SchemeCatalogue catalogue(card);
        EXPECT_TRUE(catalogue.schemes.empty());
        // The member is looked at directly, because getCardFiles would start the scan itself, as
        // the next line shows by finding a.gpe.
        EXPECT_TRUE(catalogue.cardFiles.empty());
        EXPECT_EQ(1u, catalogue.getCardFiles().size());
    }
    // Now there is no schemes directory at all, which must give an empty catalogue and again no
    // scan.
    executableDirectory = tree.file("nowhere");
    SchemeCatalogue catalogue(card);
    EXPECT_TRUE(catalogue.schemes.empty());
    EXPECT_TRUE(catalogue.cardFiles.empty());
}

TEST_F(CatalogueTest, CardHoldingFilesIsScannedOnceAndSorted)
{
    tree.write("card/b/emu.gpe");
    // Its name ends in emu.gpe but is not equal to it, so the scheme may not take it as its
    // application.
    tree.write("card/a/myemu.gpe");
    tree.write("card/z/readme.txt");
    tree.write("card/a/readme.txt");
    tree.write("card/B.gpe");
    scheme("emu", "application emu.gpe\n");
    scheme("any", "");
    SchemeCatalogue catalogue(card);

    EXPECT_EQ(card + "/b/emu.gpe", catalogue.findScheme("emu")->applicationPath);
    std::vector<std::string> paths;
    for (size_t i = 0; i < catalogue.cardFiles.size(); ++i)
        paths.push_back(catalogue.cardFiles[i].path);
    // Names are compared before directories: b/emu.gpe comes ahead of a/myemu.gpe, and only the
    // two readme.txt files are ordered by their paths.
    const std::vector<std::string> expected = {card + "/B.gpe", card + "/b/emu.gpe",
                                               card + "/a/myemu.gpe", card + "/a/readme.txt",
                                               card + "/z/readme.txt"};
    EXPECT_EQ(expected, paths);

    // A file added later stays unseen, because a list that is not empty is returned as it is: the
    // same object, still with five files.
    tree.write("card/added.gpe");
    EXPECT_EQ(&catalogue.cardFiles, &catalogue.getCardFiles());
    EXPECT_EQ(expected.size(), catalogue.getCardFiles().size());
}

TEST_F(CatalogueTest, EmptyCardDropsSchemesThatNeedAnApplicationAndIsScannedAgain)
{
    scheme("emu", "application emu.gpe\n");
    scheme("star", "application *\n");
    scheme("none", "extension .gpe\n");
    SchemeCatalogue catalogue(card);

    const std::vector<std::string> names = directoryNames(catalogue);
    EXPECT_EQ((std::set<std::string>{"star", "none"}), std::set<std::string>(names.begin(), names.end()));
    // The scan during construction found nothing. An empty list counts as not yet scanned, so the
    // next call walks the card again and finds this file.
    tree.write("card/late.gpe");
    ASSERT_EQ(1u, catalogue.getCardFiles().size());
    EXPECT_EQ("late.gpe", catalogue.getCardFiles()[0].name);
}

TEST_F(CatalogueTest, FindSchemeMatchesWholeDisplayNamesFirstInListOrder)
{
    scheme("one", "name Same\n");
    scheme("two", "name Same\n");
    scheme("Plain", "");
    SchemeCatalogue catalogue(card);
    ASSERT_EQ(3u, catalogue.schemes.size());

    // Which of the two schemes called Same comes first depends on the listing, so it is looked up
    // in the catalogue's own order.
    Scheme* firstSame = nullptr;
    for (Scheme* s : catalogue.schemes) {
        if (!firstSame && s->displayName() == "Same")
            firstSame = s;
    }
    EXPECT_EQ(firstSame, catalogue.findScheme("Same"));
    // Without a name line the directory name serves as the display name.
    EXPECT_EQ("Plain", catalogue.findScheme("Plain")->directoryName);
    // Another case, a beginning of the name, a trailing blank and an empty text must all fail to
    // match.
    for (const char* text : {"same", "Sam", "Same ", "plain", ""})
        EXPECT_EQ(nullptr, catalogue.findScheme(text)) << text;
}

TEST_F(CatalogueTest, SharedColorsAndImagesComeFromTheSharedDirectory)
{
    scheme("s", "");
    tree.write("vaxilschemes/_/colors.txt", "box_color 11111111\n");
    tree.write("vaxilschemes/s/colors.txt", "box_color 22222222\n");
    SDL_Surface* image = SDL_CreateRGBSurface(0, 2, 2, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    // The shared directory has to exist by now, as SDL creates only the file; writing colors.txt
    // above has made it.
    SDL_SaveBMP(image, tree.file("vaxilschemes/_/picture.bmp").c_str());
    SDL_FreeSurface(image);
    SchemeCatalogue catalogue(card);
    Scheme& s = *catalogue.schemes.at(0);

    EXPECT_EQ(0x11111111u, catalogue.getDefaultColors().get("box_color", 0));
    EXPECT_EQ(0x22222222u, s.getColors().get("box_color", 0));
    SDL_Surface* shared = catalogue.getDefaultImage("picture.bmp");
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(2, shared->w);
    // The second call returns the same surface, so the catalogue keeps it and the test must not
    // free it.
    EXPECT_EQ(shared, catalogue.getDefaultImage("picture.bmp"));
    // A scheme looks for images in its own directory only; falling back to the shared one is not
    // done by getImage.
    EXPECT_EQ(nullptr, s.getImage("picture.bmp"));
}

TEST_F(CatalogueTest, FontsOpenOnceAndAMissingOneIsFatal)
{
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The library must be running before any font is opened, and the catalogue's block ends before
    // TTF_Quit, so that the catalogue is gone while the library is still up.
    ASSERT_EQ(0, TTF_Init());
    TTF_Font* reference = TTF_OpenFont(dejaVu.c_str(), 12);
    ASSERT_NE(nullptr, reference);
    tree.makeDirectory("vaxilschemes/_");
    {
        SchemeCatalogue catalogue(card);
        // Pointers to the three getters let one loop check them all, each with the file it is
        // expected to open.
        const struct { TTF_Font* (SchemeCatalogue::*get)(); const char* file; } fonts[] = {
            {&SchemeCatalogue::getMenuFont, "menu.ttf"},
            {&SchemeCatalogue::getFilesFont, "files.ttf"},
            {&SchemeCatalogue::getPopupFont, "popup.ttf"},
        };
        for (const auto& font : fonts) {
            try {
                (catalogue.*font.get)();
                ADD_FAILURE() << font.file << " opened without a file";
            } catch (std::string* message) {
                // The exception is a pointer to a string, so whoever catches it has to delete it.
                EXPECT_EQ(std::string("Couldn't load ") + font.file, *message);
                delete message;
            }
        }
        for (const auto& font : fonts) {
            // The same catalogue is asked again once the file is there, so a failed opening must
            // not be remembered.
            tree.write(std::string("vaxilschemes/_/") + font.file, readFile(dejaVu));
            TTF_Font* opened = (catalogue.*font.get)();
            ASSERT_NE(nullptr, opened);
            EXPECT_EQ(opened, (catalogue.*font.get)());
            // Equal heights with the reference, opened at 12, tie the getter to that size.
            EXPECT_EQ(TTF_FontHeight(reference), TTF_FontHeight(opened)) << font.file;
        }
        // Both files hold the same bytes, yet each getter must keep a font object of its own.
        EXPECT_NE(catalogue.menuFont, catalogue.popupFont);
    }
    TTF_CloseFont(reference);
    TTF_Quit();
}
