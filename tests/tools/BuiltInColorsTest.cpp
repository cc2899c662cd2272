// The built-in colours scheme-check tells authors are the ones the screens draw.
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/SchemeCatalogue.h"
#include "config/ColorKeys.h"
#include "support/SchemeTree.h"
#include "support/ScreenFixture.h"
#include "tools/check/SchemeCheck.h"
#include "ui/FileBrowser.h"
#include "ui/MainMenu.h"
#include "ui/MessagePopup.h"
#include "ui/PopupMenu.h"

namespace {

class BuiltInColors : public ScreenFixture {
protected:
    // One scheme with one file, no images, and the shared colors.txt given.
    void makeTree(const std::string& colors)
    {
        tree = std::make_unique<SchemeTree>();
        tree->writeFile("vaxilschemes/_/colors.txt", colors);
        tree->addScheme("games", "name Games\nextension .gpe\n");
        tree->writeFile("card/game.gpe", "");
    }

    // The main menu, the file browser, its popup menu and a notice over it;
    // each a copy of the screen, to be freed.
    std::vector<SDL_Surface*> drawScreens()
    {
        std::unique_ptr<SchemeCatalogue> catalogue = tree->makeCatalogue();
        std::vector<SDL_Surface*> frames;
        MainMenu(catalogue.get(), SystemOperations()).draw(screen);
        frames.push_back(copyOfScreen());
        FileBrowser(catalogue.get(), catalogue->schemes.at(0)).draw(screen);
        frames.push_back(copyOfScreen());
        PopupMenu menu(catalogue->getPopupFont(), catalogue->getDefaultColors());
        menu.addItem("SYNC", 1);
        menu.addItem("RETURN TO MAIN MENU", 2);
        menu.savedScreen = copyOfScreen();
        menu.draw(screen);
        frames.push_back(copyOfScreen());
        showMessagePopup(catalogue->getPopupFont(), catalogue->getDefaultColors(), "Starting...");
        frames.push_back(copyOfScreen());
        return frames;
    }

    std::unique_ptr<SchemeTree> tree;
};

// Key and value of each "colour KEY not set: built-in RRGGBBAA" line.
std::map<std::string, std::string> builtInValues(const std::string& report)
{
    static const std::regex line("colour (\\w+) not set: built-in ([0-9A-F]{8})");
    std::map<std::string, std::string> values;
    for (std::sregex_iterator it(report.begin(), report.end(), line), end; it != end; ++it)
        values[(*it)[1]] = (*it)[2];
    return values;
}

}  // namespace

// Written into colors.txt, the values the checker names draw every screen as
// an empty colors.txt does (a value of 0 reads as unset either way).
TEST_F(BuiltInColors, TheCheckersValuesAreTheOnesTheScreensDraw)
{
    makeTree("");
    const std::map<std::string, std::string> values =
        builtInValues(checkSchemes(tree->schemes, tree->card).text);
    ASSERT_EQ(colorKeyCount, values.size());
    const std::vector<SDL_Surface*> unset = drawScreens();

    std::string colors;
    for (const auto& value : values)
        colors += value.first + " " + value.second + "\n";
    makeTree(colors);
    const std::vector<SDL_Surface*> written = drawScreens();

    const char* names[] = {"main-menu", "file-browser", "popup-menu", "notice"};
    for (size_t i = 0; i < unset.size(); ++i) {
        EXPECT_TRUE(imagesMatch(written[i], unset[i], std::string("built-in-colors-") + names[i]));
        SDL_FreeSurface(unset[i]);
        SDL_FreeSurface(written[i]);
    }
}
