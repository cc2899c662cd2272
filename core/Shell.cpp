// The Shell: its two parts and the loop between the main menu and the file browser.
#include "core/Shell.h"

#include <cstdio>

#include "catalogue/SchemeCatalogue.h"
#include "config/ResourcePath.h"
#include "core/SystemShell.h"
#include "ui/FileBrowser.h"
#include "ui/MainMenu.h"
#include "ui/NoSchemesScreen.h"

namespace {

// The system menu works on the console's own menu files.
const SystemOperations consoleSystemOperations = {
    classicShellPresent, switchToClassicShell, restoreClassicShell, installAsDefaultShell
};

}  // namespace

Shell::Shell() : catalogue(0), mainMenu(0)
{
    catalogue = new SchemeCatalogue();
    // A constructor that throws never gets its destructor run, so the catalogue has to be freed
    // here before the error travels on to runShell.
    try {
        mainMenu = new MainMenu(catalogue, consoleSystemOperations);
    } catch (...) {
        delete catalogue;
        catalogue = 0;
        throw;
    }
}

Shell::~Shell()
{
    delete mainMenu;
    delete catalogue;
}

void Shell::run()
{
    if (catalogue->schemes.empty()) {
        showNoSchemesScreen(schemesDirectory, catalogue->leftOut);
        // The empty name and -1 make the next start open on the main menu.
        writeState("", -1);
        return;
    }
    std::string schemeName;
    int savedIndex = -1;
    readState(schemeName, savedIndex);
    if (!schemeName.empty())
        mainMenu->selectByName(schemeName);
    // A saved index of 4 reopens the browser at entry 4 without showing the main menu first; -1
    // starts in the menu.
    runScreens(savedIndex != -1 ? Resume : BackToMenu, savedIndex);
}

void Shell::runScreens(int code, int savedIndex)
{
    for (;;) {
        // The menu runs only for BackToMenu; the other codes skip it and go straight to a browser.
        if (code == BackToMenu && mainMenu->run() == Leave) {
            writeState(mainMenu->selectedSchemeName(), -1);
            return;
        }
        // The menu's selection is moved even though the menu is not shown, because the scheme to
        // browse and the saved name are both read from it.
        if (code == PreviousScheme)
            mainMenu->selectPrevious();
        else if (code == NextScheme)
            mainMenu->selectNext();
        Scheme* scheme = catalogue->findScheme(mainMenu->selectedSchemeName());
        FileBrowser browser(catalogue, scheme);
        if (code == Resume)
            browser.setFocus(savedIndex);
        const BrowserResult result = browser.run();
        if (result.code == Launch) {
            std::printf("Selected %s\n", result.entry.path.c_str());
            scheme->composeLaunch(result.entry);
            // Saved with the focus, so that the next start resumes at the launched entry.
            writeState(mainMenu->selectedSchemeName(), browser.focus);
            return;
        }
        code = result.code;
    }
}
