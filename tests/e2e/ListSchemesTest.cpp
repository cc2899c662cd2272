// Recently started files and favourites as an owner meets them: across switching the console
// off and on (a fresh memory file system each boot), with names the card can hold and a list
// file cannot without escapes, on a read-only card, and with entries whose file or scheme is
// gone for a while. The shell lives on the card, as on the console, so the lists do too.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "config/ColorMap.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"
#include "tests/support/ScreenFixture.h"
#include "ui/MessagePopup.h"
#include "ui/PopupMenu.h"

namespace {

const char* const emulator = "/mnt/sd/apps/emu/emu.gpe";
const char* const recentFile = "vaxil/vaxilschemes/recent/entries.txt";
const char* const favouritesFile = "vaxil/vaxilschemes/favourites/entries.txt";
const std::string recentPath = std::string("/mnt/sd/") + recentFile;
const std::string favouritesPath = std::string("/mnt/sd/") + favouritesFile;
// The emulator's last act when the owner switches the console off while playing.
const char* const switchOff = "\"$CONSOLE_TOOL\" end-cycle \"$PPID\" \"$0\"\n";
const std::vector<std::string> leave = {"press X", "down L", "down R"};
const std::vector<std::string> favouriteItem = {"press START", "press DOWN", "press DOWN"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An emulator scheme, the two list schemes and ROMs; the shell installed on the card.
void listTree(Scenario& scenario, const std::vector<std::string>& roms, const std::string& emulatorScript)
{
    scenario.shellOnCard("vaxil");
    scenario.scheme("emu", "name Emulator\napplication emu.gpe\narguments -rom %s\nextension .gba\n");
    scenario.scheme("recent", "name Recent\nlist recent\n");
    scenario.scheme("favourites", "name Favourites\nlist favorites\n");
    scenario.cardFile("apps/emu/emu.gpe", recordingProgram(0, emulatorScript), 0755);
    for (const std::string& rom : roms)
        scenario.cardFile("roms/" + rom, "rom\n");
    scenario.installed();
}

// The scheme directories in the main menu's order, which is the directory listing's: from a
// run on the same tree that only leaves.
std::vector<std::string> menuOrder(const std::vector<std::string>& roms)
{
    Scenario probe("order");
    listTree(probe, roms, "");
    probe.visit({"down L", "down R"});
    const RunResult result = probe.run();
    std::vector<std::string> order;
    const std::string before = "Reading dictionary /mnt/sd/vaxil/vaxilschemes/";
    for (std::string::size_type at = 0; (at = result.stdoutText.find(before, at)) != std::string::npos;) {
        at += before.size();
        const std::string::size_type slash = result.stdoutText.find('/', at);
        if (result.stdoutText.compare(slash, 12, "/scheme.txt.") == 0)
            order.push_back(result.stdoutText.substr(at, slash - at));
    }
    return order;
}

// From the main menu's first cell into the scheme's file browser.
std::vector<std::string> open(const std::vector<std::string>& order, const std::string& directory)
{
    std::vector<std::string> steps;
    for (size_t i = 0; i < order.size() && order[i] != directory; ++i)
        steps.push_back("press RIGHT");
    return steps + std::vector<std::string>{"press A", "idle 2"};
}

void expectEmulatorStarts(const RunResult& result, const std::vector<std::string>& roms,
                          const std::string& option = "-rom")
{
    const std::vector<RecordedLaunch> launches = recordedLaunches(result);
    ASSERT_EQ(roms.size(), launches.size()) << result.describe();
    for (size_t i = 0; i < roms.size(); ++i) {
        EXPECT_EQ(emulator, launches[i].program);
        EXPECT_EQ("/mnt/sd/apps/emu", launches[i].workingDirectory);
        EXPECT_EQ((std::vector<std::string>{option, "/mnt/sd/roms/" + roms[i]}), launches[i].arguments)
            << "start " << i;
    }
}

bool exists(const std::string& path)
{
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::string::size_type at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The shots of a run against what the popup and the notice draw in-process, with the
// scenario's popup font (DejaVu Sans) and the built-in colours.
class ListJourney : public ScreenFixture {
protected:
    Picture shot(const RunResult& result, const std::string& name)
    {
        Picture loaded(SDL_LoadBMP(result.shotPath(name).c_str()));
        return Picture(loaded ? copyOfScreen(loaded.get()) : nullptr);
    }

    // The browser menu over the browser's frame, its third item focused.
    Picture browserMenuOver(SDL_Surface* browser, const std::string& third)
    {
        SDL_BlitSurface(browser, nullptr, screen, nullptr);
        PopupMenu menu(font, colors);
        menu.addItem("SYNC", 1);
        menu.addItem("RETURN TO MAIN MENU", 2);
        menu.addItem(third, 3);
        menu.itemIndex = 2;
        menu.savedScreen = copyOfScreen();
        menu.draw(screen);
        return Picture(copyOfScreen());
    }

    Picture noticeOver(SDL_Surface* under, const std::string& text)
    {
        SDL_BlitSurface(under, nullptr, screen, nullptr);
        showMessagePopup(font, colors, text);
        return Picture(copyOfScreen());
    }

    ColorMap colors;
};

}  // namespace

// Started from its emulator's scheme, then the console switched off and on: the Recent list
// shows it first, before the game started the time before, and A starts it exactly as the
// emulator's scheme does. The list is written before the hand-over, and not again when the
// start changes nothing.
TEST_F(ListJourney, RecentComesBackAfterSwitchingOffAndOn)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::vector<std::string> roms = {"Alpha.gba", "Beta.gba"};
    const std::vector<std::string> order = menuOrder(roms);
    Scenario scenario;
    listTree(scenario, roms, switchOff);
    scenario.schemeFile("recent", "entries.txt", "emu\t/mnt/sd/roms/Alpha.gba\nend\n");
    scenario.visit(open(order, "emu") + std::vector<std::string>{"press DOWN", "press A"});
    scenario.visit(open(order, "recent") + std::vector<std::string>{"press A"});
    scenario.boot(2);

    const RunResult result = scenario.run();

    ASSERT_EQ("", troubleIn(result)) << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    expectEmulatorStarts(result, {"Beta.gba", "Beta.gba"});
    EXPECT_EQ("emu\t/mnt/sd/roms/Beta.gba\nemu\t/mnt/sd/roms/Alpha.gba\nend\n",
              readFile(scenario.cardPath(recentFile)));
    EXPECT_FALSE(exists(scenario.cardPath(std::string(recentFile) + ".new")));
    const std::string& out = result.stdoutText;
    EXPECT_EQ(2, occurrences(out, "Reading list " + recentPath + "... ok.\n")) << out;
    EXPECT_EQ(1, occurrences(out, "Writing list " + recentPath + "...ok.\n")) << out;
    EXPECT_LT(out.find("Writing list "), out.find("Dropping back to '/mnt/sd/apps/emu/emu.gpe'")) << out;
    EXPECT_EQ("# This is automatically generated and overwritten by Vaxil\nscheme Recent\nindex  0\n",
              result.shmFile("state"));
}

// Added from the emulator's browser through START, a favourite is listed after the next boot,
// starts as its own scheme starts it, and is gone for good once removed from the list.
TEST_F(ListJourney, FavouriteAddedStartedAndRemovedAcrossBoots)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::vector<std::string> roms = {"Alpha.gba", "Beta.gba"};
    const std::vector<std::string> order = menuOrder(roms);
    Scenario scenario;
    listTree(scenario, roms, switchOff);
    scenario.visit(open(order, "emu") + std::vector<std::string>{"press DOWN", "shot emulator"} +
                   favouriteItem + std::vector<std::string>{"shot add", "press A"} + leave);
    scenario.visit(open(order, "favourites") + std::vector<std::string>{"shot favourites", "press A"});
    scenario.visit(open(order, "favourites") + favouriteItem +
                   std::vector<std::string>{"shot remove", "press A"} + leave);
    scenario.visit(open(order, "favourites") + std::vector<std::string>{"press A", "idle 2"} + leave);
    scenario.boot(4);

    const RunResult result = scenario.run();

    ASSERT_EQ("", troubleIn(result)) << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    expectEmulatorStarts(result, {"Beta.gba"});
    EXPECT_EQ("end\n", readFile(scenario.cardPath(favouritesFile)));
    EXPECT_EQ(2, occurrences(result.stdoutText, "Writing list " + favouritesPath + "...ok.\n"))
        << result.stdoutText;
    Picture emulatorBrowser = shot(result, "emulator");
    Picture favouritesBrowser = shot(result, "favourites");
    ASSERT_TRUE(emulatorBrowser && favouritesBrowser) << result.describe();
    EXPECT_TRUE(imagesMatch(shot(result, "add").get(),
                            browserMenuOver(emulatorBrowser.get(), "ADD TO FAVOURITES").get(), "list-add"));
    EXPECT_TRUE(imagesMatch(shot(result, "remove").get(),
                            browserMenuOver(favouritesBrowser.get(), "REMOVE FROM FAVOURITES").get(),
                            "list-remove"));
}

// Blanks, quotes, a tab, a line feed and bytes above 127 in the name: added to the
// favourites, started, and started again from each list after a boot.
TEST_F(ListJourney, AwkwardNamesSurviveBothLists)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::string rom = "It's a \"game\"\twith tab\nand line \xC3\xA9\xFF.gba";
    const std::vector<std::string> order = menuOrder({rom});
    Scenario scenario;
    listTree(scenario, {rom}, switchOff);
    scenario.visit(open(order, "emu") + favouriteItem + std::vector<std::string>{"press A", "press A"});
    scenario.visit(open(order, "recent") + std::vector<std::string>{"press A"});
    scenario.visit(open(order, "favourites") + std::vector<std::string>{"press A"});
    scenario.boot(3);

    const RunResult result = scenario.run();

    ASSERT_EQ("", troubleIn(result)) << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    expectEmulatorStarts(result, {rom, rom, rom});
    const std::string line = "emu\t/mnt/sd/roms/It's a \"game\"\\twith tab\\nand line \xC3\xA9\xFF.gba\nend\n";
    EXPECT_EQ(line, readFile(scenario.cardPath(recentFile)));
    EXPECT_EQ(line, readFile(scenario.cardPath(favouritesFile)));
}

// A card that cannot be written costs a line: the start goes on and the shell comes back to
// the same place; adding a favourite says it could not be saved and changes nothing.
TEST_F(ListJourney, AReadOnlyCardStartsAndComesBackButKeepsNoFavourite)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::vector<std::string> roms = {"Alpha.gba", "Beta.gba"};
    const std::vector<std::string> order = menuOrder(roms);
    Scenario scenario;
    listTree(scenario, roms, "");
    scenario.cardReadOnly();
    scenario.visit(open(order, "emu") + std::vector<std::string>{"press DOWN", "press A"});
    scenario.visit(std::vector<std::string>{"idle 2", "shot back"} + favouriteItem +
                   std::vector<std::string>{"shot add", "press A", "shot notice", "press A", "idle 2"} +
                   favouriteItem + std::vector<std::string>{"shot add-again", "press X"} + leave);

    const RunResult result = scenario.run();

    ASSERT_EQ("", troubleIn(result)) << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    expectEmulatorStarts(result, {"Beta.gba"});
    EXPECT_EQ("# This is automatically generated and overwritten by Vaxil\nscheme Emulator\nindex  1\n",
              result.visitShmFile(2, "state"));
    EXPECT_NE(std::string::npos, result.stdoutText.find("Writing list " + recentPath + "...failed.\n"));
    EXPECT_NE(std::string::npos, result.stdoutText.find("Writing list " + favouritesPath + "...failed.\n"));
    EXPECT_FALSE(exists(scenario.cardPath(recentFile)));
    EXPECT_FALSE(exists(scenario.cardPath(favouritesFile)));
    Picture back = shot(result, "back");
    Picture add = shot(result, "add");
    ASSERT_TRUE(back && add) << result.describe();
    EXPECT_TRUE(imagesMatch(add.get(), browserMenuOver(back.get(), "ADD TO FAVOURITES").get(), "read-only-add"));
    EXPECT_TRUE(imagesMatch(shot(result, "notice").get(),
                            noticeOver(add.get(), "Favourites could not be saved!").get(), "read-only-notice"));
    EXPECT_TRUE(imagesMatch(shot(result, "add-again").get(), add.get(), "read-only-add-again"));
}

// Entries whose file is gone, or whose scheme is, are not shown but stay in the list; when
// the file and the scheme's folder are back (the first start puts them there), so are they.
TEST_F(ListJourney, EntriesOfGoneFilesAndSchemesComeBackWithThem)
{
    REQUIRE_CONSOLE_STAND_IN();
    const std::vector<std::string> order = menuOrder({"Here.gba"});
    const std::string bringBack =
        ": > /mnt/sd/roms/Gone.gba\n"
        "mkdir -p /mnt/sd/vaxil/vaxilschemes/gone\n"
        "printf 'application emu.gpe\\narguments -other %%s\\nextension .gba\\n' "
        "> /mnt/sd/vaxil/vaxilschemes/gone/scheme.txt\n";
    Scenario scenario;
    listTree(scenario, {"Here.gba"}, bringBack);
    scenario.schemeFile("recent", "entries.txt",
                        "emu\t/mnt/sd/roms/Gone.gba\ngone\t/mnt/sd/roms/Here.gba\n"
                        "emu\t/mnt/sd/roms/Here.gba\nend\n");
    scenario.visit(open(order, "recent") + std::vector<std::string>{"press A"});
    scenario.visit({"idle 2", "press DOWN", "press A"});
    scenario.visit({"idle 2", "press DOWN", "press DOWN", "press A"});
    scenario.visit(std::vector<std::string>{"idle 2"} + leave);

    const RunResult result = scenario.run();

    ASSERT_EQ("", troubleIn(result)) << result.describe();
    EXPECT_FALSE(result.inputUsedUp) << result.describe();
    const std::vector<RecordedLaunch> launches = recordedLaunches(result);
    ASSERT_EQ(3u, launches.size()) << result.describe();
    EXPECT_EQ((std::vector<std::string>{"-rom", "/mnt/sd/roms/Here.gba"}), launches[0].arguments);
    EXPECT_EQ((std::vector<std::string>{"-rom", "/mnt/sd/roms/Gone.gba"}), launches[1].arguments);
    EXPECT_EQ((std::vector<std::string>{"-other", "/mnt/sd/roms/Here.gba"}), launches[2].arguments);
    EXPECT_EQ("gone\t/mnt/sd/roms/Here.gba\nemu\t/mnt/sd/roms/Gone.gba\nemu\t/mnt/sd/roms/Here.gba\nend\n",
              readFile(scenario.cardPath(recentFile)));
}
