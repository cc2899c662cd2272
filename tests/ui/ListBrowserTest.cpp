// The file browser of a list scheme, and the favourites item of every browser's START menu:
// each entry's own icon, the scheme a start goes to, when the item is there and what it
// says, saving through the handed-in writer, and where the focus goes when a favourite goes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/SchemeCatalogue.h"
#include "config/ColorMap.h"
#include "support/CaptureStdout.h"
#include "support/FrameScript.h"
#include "support/SchemeTree.h"
#include "support/ScreenFixture.h"
#include "ui/FileBrowser.h"
#include "ui/Input.h"
#include "ui/MessagePopup.h"
#include "ui/PopupMenu.h"

namespace {

// Runs file browsers over a small scheme tree on disk and compares their rows, results and menu
// frames with what the tree should give. A test writes its list schemes first, then open() loads
// the catalogue from the tree and builds the browser, and a FrameScript feeds buttons to run() at
// chosen frames. Favourites are saved through recordingWriter, which keeps the text in a global
// vector instead of writing a file. Each icon has its own colour, so a single pixel tells which
// image a row was drawn with.
const Uint32 emuIcon = 0x00FC00FF;
const Uint32 sharedIcon = 0x0000F8FF;
const Uint32 ownIcon = 0xF8FC00FF;
const Uint32 listIcon = 0xF80000FF;

// What the handed-in writer was given, and whether it says the card took it.
std::vector<std::string> written;
bool cardTakesWrites = true;

// The text is recorded before the answer is given, so a refused save leaves a trace too; the test
// with the unwilling card counts on that.
bool recordingWriter(const EntryList& list)
{
    written.push_back(list.fileText());
    return cardTakesWrites;
}

class ListBrowserTest : public ScreenFixture {
protected:
    // Sets up three sources for an icon: emu has its own file icon, games has none and falls back
    // to the shared one, and a.gba has an image of the same name beside it. The writer's two
    // globals outlive a test and are reset here.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        written.clear();
        cardTakesWrites = true;
        tree.writeImage("vaxilschemes/_/defaultfileicon.png", 20, 20, sharedIcon);
        tree.addScheme("emu", "extension .gba\n");
        tree.writeImage("vaxilschemes/emu/fileicon.png", 24, 24, emuIcon);
        tree.addScheme("games", "extension .gpe\n");
        for (const char* file : {"card/a.gba", "card/b.gba", "card/z.gpe"})
            tree.writeFile(file, "");
        tree.writeImage("card/a.png", 16, 16, ownIcon);
    }

    void TearDown() override
    {
        // The browser was built with plain pointers to the catalogue and its scheme, so it has to
        // go first.
        browser.reset();
        catalogue.reset();
        ScreenFixture::TearDown();
    }

    // Writes a list scheme whose entries are given as "scheme file" pairs parted by semicolons.
    // "emu b.gba;games z.gpe" becomes two lines, each with the scheme, a tab and the full card
    // path, followed by "end". An empty string gives an empty list, which is the "end" line alone.
    void listScheme(const std::string& directory, const std::string& kind, const std::string& entries)
    {
        tree.addScheme(directory, "list " + kind + "\n");
        tree.writeImage("vaxilschemes/" + directory + "/fileicon.png", 28, 28, listIcon);
        std::string text;
        std::string::size_type at = 0;
        while (at < entries.size()) {
            std::string::size_type end = entries.find(';', at);
            if (end == std::string::npos)
                end = entries.size();
            const std::string entry = entries.substr(at, end - at);
            // The first blank parts scheme from file, so a file name may hold blanks but a scheme
            // directory may not.
            const std::string::size_type blank = entry.find(' ');
            text += entry.substr(0, blank) + "\t" + tree.card + "/" + entry.substr(blank + 1) + "\n";
            at = end + 1;
        }
        tree.writeFile("vaxilschemes/" + directory + "/entries.txt", text + "end\n");
    }

    // Loads the catalogue from the tree as it is now, so list schemes must be written before this
    // call. Before opening a second time, reset the browser: assigning the new catalogue destroys
    // the old one, to which the old browser still points. The returned reference is good until the
    // browser is reset.
    FileBrowser& open(const std::string& directory)
    {
        CaptureStdout quiet;
        quiet.start();
        catalogue = tree.makeCatalogue();
        Scheme* scheme = nullptr;
        for (Scheme* s : catalogue->schemes)
            scheme = s->directoryName == directory ? s : scheme;
        browser = std::make_unique<FileBrowser>(catalogue.get(), scheme, recordingWriter);
        return *browser;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (const FileEntry& entry : browser->files)
            shown.push_back(entry.name);
        return shown;
    }

    // The browser menu with these labels over the frame, the first item focused.
    SDL_Surface* menuOver(SDL_Surface* under, const std::vector<std::string>& labels)
    {
        SDL_BlitSurface(under, nullptr, screen, nullptr);
        PopupMenu menu(catalogue->getPopupFont(), catalogue->getDefaultColors());
        for (size_t i = 0; i < labels.size(); ++i)
            menu.addItem(labels[i], static_cast<int>(i) + 1);
        // The copy has to be taken after the blit and before the menu is drawn, so that it holds
        // the bare frame under the menu.
        menu.savedScreen = copyOfScreen();
        menu.draw(screen);
        return copyOfScreen();
    }

    // START, then UP to the last item and A; then X leaves the browser.
    void chooseLastItem(FileBrowser& files)
    {
        // START, UP and X are pressed below without a release, so a second call would otherwise
        // begin with them still held.
        inputState.held = inputState.acknowledged = 0;
        FrameScript script;
        script.press(0, Joy::Start).press(1, Joy::Up).press(2, Joy::A).release(3, Joy::A);
        script.press(4, Joy::X);
        EXPECT_EQ(BackToMenu, files.run().code);
    }

    SchemeTree tree;
    std::unique_ptr<SchemeCatalogue> catalogue;
    std::unique_ptr<FileBrowser> browser;
};

// Samples one pixel 16 right and 16 down from the row's icon corner; rows are 34 apart, so row 2
// is read at x 46, y 154. Gives 0, which is none of the four colours, when no icon matches.
Uint32 iconColourOfRow(int row)
{
    const Rgb c = pixelAt(30 + 16, 70 + 34 * row + 16);
    for (Uint32 colour : {emuIcon, sharedIcon, ownIcon, listIcon})
        if (c == screenRgb(colour))
            return colour;
    return 0;
}

}  // namespace

TEST_F(ListBrowserTest, EntriesHaveTheIconsOfTheirOwnSchemesAndStartThere)
{
    // The list keeps the order of its entries, and gone.gba, which is not on the card, gets no
    // row. No row may show listIcon, the icon of the list scheme itself.
    listScheme("recent", "recent", "emu b.gba;games z.gpe;emu a.gba;emu gone.gba");
    FileBrowser& files = open("recent");
    EXPECT_EQ((std::vector<std::string>{"b.gba", "z.gpe", "a.gba"}), names());
    files.draw(screen);
    EXPECT_EQ(emuIcon, iconColourOfRow(0));
    EXPECT_EQ(sharedIcon, iconColourOfRow(1));
    EXPECT_EQ(ownIcon, iconColourOfRow(2));

    files.setFocus(1);
    FrameScript script;
    script.press(0, Joy::A);
    const BrowserResult result = files.run();
    ASSERT_EQ(Launch, result.code);
    EXPECT_EQ(tree.card + "/z.gpe", result.entry.path);
    EXPECT_EQ("games", result.scheme->directoryName);
}

TEST_F(ListBrowserTest, AnOrdinaryBrowserStartsWithItsOwnScheme)
{
    FileBrowser& files = open("emu");
    FrameScript script;
    script.press(0, Joy::A);
    EXPECT_EQ(files.scheme, files.run().scheme);
}

// The third item only with a favourites scheme in the tree and the focus on an entry;
// otherwise the menu is the two items of every browser.
TEST_F(ListBrowserTest, TheFavouritesItemIsThereOnlyForAFocusedEntryOfATreeWithFavourites)
{
    // The case without favourites must come first: the tree is shared by all cases, and once
    // "favs" is written it stays. The emu browser shows a.gba and b.gba, so focus 0 is no
    // favourite, focus 1 is one, and 5 lies past the end.
    const struct {
        const char* name;
        bool favouritesScheme;
        int focus;
        std::vector<std::string> labels;
    } cases[] = {
        {"NoFavouritesScheme", false, 0, {"SYNC", "RETURN TO MAIN MENU"}},
        {"FocusBeyondTheEnd", true, 5, {"SYNC", "RETURN TO MAIN MENU"}},
        {"NotAFavourite", true, 0, {"SYNC", "RETURN TO MAIN MENU", "ADD TO FAVOURITES"}},
        {"AFavourite", true, 1, {"SYNC", "RETURN TO MAIN MENU", "REMOVE FROM FAVOURITES"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        browser.reset();
        catalogue.reset();
        if (c.favouritesScheme)
            listScheme("favs", "favourites", "emu b.gba");
        FileBrowser& files = open("emu");
        files.setFocus(c.focus);
        inputState.held = inputState.acknowledged = 0;
        FrameScript script;
        // Frame 0 is the bare browser and frame 1 has the menu over it. The first X closes the
        // menu, the second leaves the browser.
        script.capture(0).press(0, Joy::Start).capture(1).press(1, Joy::X).press(2, Joy::X);
        files.run();
        SDL_Surface* expected = menuOver(script.frame(0), c.labels);
        EXPECT_TRUE(imagesMatch(script.frame(1), expected, std::string("favourites-item-") + c.name));
        SDL_FreeSurface(expected);
    }
}

TEST_F(ListBrowserTest, AddingAndRemovingSavesTheFavouritesAtOnce)
{
    listScheme("favs", "favourites", "");
    FileBrowser& files = open("emu");
    files.setFocus(1);
    chooseLastItem(files);
    // The same key presses now reach the item that removes, because b.gba became a favourite in
    // the first round. The second save therefore holds nothing but the end line.
    chooseLastItem(files);
    const std::string added = "emu\t" + tree.card + "/b.gba\nend\n";
    EXPECT_EQ((std::vector<std::string>{added, "end\n"}), written);
    EXPECT_EQ(0u, catalogue->favourites.size());
}

// The list stays as it was, and the notice says so.
TEST_F(ListBrowserTest, FavouritesTheCardWillNotTakeStayAsTheyWere)
{
    listScheme("favs", "favourites", "games z.gpe");
    cardTakesWrites = false;
    FileBrowser& files = open("emu");
    inputState.held = inputState.acknowledged = 0;
    FrameScript script;
    // Frame 2 is the menu with its last item focused, and frame 3 the notice drawn over it. That
    // is why the expected image starts from frame 2 and not from the bare browser.
    script.press(0, Joy::Start).press(1, Joy::Up).capture(2).press(2, Joy::A).capture(3);
    script.press(3, Joy::A).release(4, Joy::A).press(5, Joy::X);
    files.run();
    ASSERT_EQ(1u, written.size());
    ASSERT_EQ(1u, catalogue->favourites.size());
    EXPECT_EQ(tree.card + "/z.gpe", catalogue->favourites.at(0).path);
    SDL_BlitSurface(script.frame(2), nullptr, screen, nullptr);
    showMessagePopup(catalogue->getPopupFont(), catalogue->getDefaultColors(),
                     "Favourites could not be saved!");
    SDL_Surface* expected = copyOfScreen();
    EXPECT_TRUE(imagesMatch(script.frame(3), expected, "favourites-not-saved"));
    SDL_FreeSurface(expected);
}

// In the favourites list, a removed entry leaves its row; the focus stays at its position,
// or goes to the new last entry.
TEST_F(ListBrowserTest, RemovingFromTheFavouritesListKeepsTheFocusPosition)
{
    // This browser shows its entries by name, a.gba, b.gba, z.gpe, though the file lists them the
    // other way round. Removing row 2 leaves two rows, so the focus falls back to 1.
    const struct {
        int focus;
        std::vector<std::string> left;
        int focusAfter;
    } cases[] = {
        {0, {"b.gba", "z.gpe"}, 0},
        {1, {"a.gba", "z.gpe"}, 1},
        {2, {"a.gba", "b.gba"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("focus " + std::to_string(c.focus));
        browser.reset();
        catalogue.reset();
        listScheme("favs", "favourites", "games z.gpe;emu b.gba;emu a.gba");
        FileBrowser& files = open("favs");
        files.setFocus(c.focus);
        chooseLastItem(files);
        EXPECT_EQ(c.left, names());
        EXPECT_EQ(c.focusAfter, files.focus);
        EXPECT_EQ(2u, catalogue->favourites.size());
    }
    listScheme("favs", "favourites", "emu a.gba");
    browser.reset();
    catalogue.reset();
    FileBrowser& files = open("favs");
    chooseLastItem(files);
    EXPECT_TRUE(files.files.empty());
    // With no entry left there is no last one to go to; the focus must be 0 and not -1.
    EXPECT_EQ(0, files.focus);
}
