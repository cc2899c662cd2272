// The Shell: owner of the catalogue and the main menu for one visit to the menu.
#ifndef VAXIL_CORE_SHELL_H
#define VAXIL_CORE_SHELL_H

#include <string>

class SchemeCatalogue;
class MainMenu;
class Scheme;

class Shell {
public:
    Shell();
    ~Shell();

    // The loop between the screens; returns after the state file is written.
    // With no scheme at all it says so and leaves at the next button.
    void run();
    // Fills both from the state file: "" and -1 for what it does not hold.
    void readState(std::string& schemeName, int& index);
    void writeState(const std::string& schemeName, int index);
    // Tells the user about a failed previous program; returns at once if none.
    void showFailureReport(int argc, char** argv);

    SchemeCatalogue* catalogue;
    MainMenu* mainMenu;

private:
    // The screens from the restored place on; code is BackToMenu or Resume.
    void runScreens(int code, int savedIndex);
    // Puts the started entry first in the recent list and saves it; the position that
    // the shown list will have it at next time (first, in the recent list once saved).
    int recordStart(const Scheme* shown, const Scheme* owner, const std::string& path, int focus);

    Shell(const Shell&);
    Shell& operator=(const Shell&);
};

#endif
