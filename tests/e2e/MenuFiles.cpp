// The check of the console's menu files shared by the kill and power-cut sweeps.
#include "tests/e2e/fixtures/MenuFiles.h"

#include "tests/e2e/Scenario.h"
#include "tests/support/TempDirectory.h"

// Returns the first problem found in the menu files of the given directory, or an empty string
// when there is none, by comparing whole file contents and exact modes.
std::string menuProblemIn(const std::string& gp2xDirectory, const std::string& startScript)
{
    const std::string stock = Scenario::stockMenuScript();
    const std::string menuPath = gp2xDirectory + "/gp2xmenu";
    const std::string classicPath = gp2xDirectory + "/gp2xmenu_classic";
    const std::string menu = readFile(menuPath);
    if (!isRegularFile(menuPath) || permissionsOf(menuPath) != 0755)
        return "/usr/gp2x/gp2xmenu is missing or not executable";
    // The classic file matters only while the start script is the menu: beside a stock menu, a
    // missing or half-written one passes.
    if (menu == startScript && (readFile(classicPath) != stock || !isRegularFile(classicPath) ||
                                permissionsOf(classicPath) != 0755))
        return "the start script has no classic shell to fall back to";
    // A menu cut short fails here even with mode 0755, since its text equals neither script.
    if (menu != stock && menu != startScript)
        return "/usr/gp2x/gp2xmenu is neither the stock menu nor the start script";
    return "";
}
