// The shell on a card mounted through the kernel's own vfat driver, started from the card
// as the console starts it, with BusyBox's /bin/sh running its launch scripts and BusyBox's
// killall (console/vfat-card): a launch that fails, the return to the same list and the
// hand-over to the stock menu; the Recent and Favourites lists written on vfat and read back
// whole after the card is booted again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/TempDirectory.h"
#include "support/VfatCard.h"

namespace {

const char* const latin1Options = "codepage=437,iocharset=iso8859-1,shortname=lower";

void copyTree(const std::string& from, const std::string& to)
{
    ASSERT_EQ(0, runCommand("mkdir -p " + shellQuoted(to) + " && cp -R " + shellQuoted(from) + " "
                            + shellQuoted(to)).status);
}

// The shell on a card with shipped schemes, the stock menu's stand-in in /usr/gp2x and a host
// folder for what the run records; the button script (buttons) is fed to every shell started,
// across boots. The card lists the schemes in name order, which is the main menu's.
class ShellOnVfat {
public:
    explicit ShellOnVfat(const std::vector<std::string>& schemes) : out(place.makeDirectory("out"))
    {
        place.write("card/vaxil/vaxil.gpe", readFile(VAXIL_PROGRAM), 0755);
        for (const std::string& scheme : schemes)
            copyTree(std::string(VAXIL_BINARY_DIR) + "/vaxilschemes/" + scheme, place.file("card/vaxil/vaxilschemes"));
    }

    void cardFile(const std::string& relative, const std::string& bytes, mode_t mode = 0644)
    {
        place.write("card/" + relative, bytes, mode);
    }
    void stockMenu(const std::string& script) { place.write("gp2x/gp2xmenu", script, 0755); }
    void buttons(const std::string& script) { place.write("out/buttons", script); }

    // Starts the shell from the card as the console does. The card is a fresh one with the
    // card files, or the image given: filled when there is none yet, as it was otherwise.
    CommandRun boot(const std::string& mountOptions, const std::string& image = "")
    {
        std::string standIn = "--gp2x " + shellQuoted(place.file("gp2x")) + " --out " + shellQuoted(out)
                              + " --env LD_PRELOAD=" + shellQuoted(VAXIL_CONSOLE_PRELOAD) + " --env CONSOLE_OUT="
                              + shellQuoted(out) + " --env CONSOLE_BUTTONS=" + shellQuoted(out + "/buttons")
                              + " --env SDL_VIDEODRIVER=dummy --env SDL_AUDIODRIVER=dummy";
        if (!image.empty())
            standIn += " --image " + shellQuoted(image);
        if (image.empty() || !isRegularFile(image))
            standIn += " --card " + shellQuoted(place.file("card"));
        return startFromVfatCard(mountOptions, "/mnt/sd/vaxil/vaxil.gpe", standIn);
    }

    TempDirectory place;
    const std::string out;
};

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::string::size_type at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

// The lines of the output that start and end so.
int progressLines(const std::string& output, const std::string& start, const std::string& end)
{
    int count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        count += line.compare(0, start.size(), start) == 0 && line.size() >= start.size() + end.size()
                 && line.compare(line.size() - end.size(), end.size(), end) == 0;
    return count;
}

}  // namespace

TEST(VfatConsole, ShellStartedFromTheCardLaunchesComesBackAndHandsOverToTheStockMenu)
{
    if (!vfatCardUnavailable().empty())
        GTEST_SKIP() << vfatCardUnavailable();
    ShellOnVfat card({"_", "games"});
    card.cardFile("games/Hello World.gpe",
                  "#!/bin/sh\necho \"$0 in $(pwd)\" >> \"$CONSOLE_OUT/played.log\"\necho failing >&2\nexit 3\n", 0755);
    card.stockMenu("#!/bin/sh\necho \"stock menu under $(cat /proc/$PPID/comm), run by $(basename $(readlink "
                   "/proc/$PPID/exe))\" \\\n    >> \"$CONSOLE_OUT/menu.log\"\n"
                   "killall launcher.sh\n");
    // The failing game, its report dismissed, back to the menu, L and R together to leave.
    card.buttons("press A\nidle 3\npress A\nvisit\npress A\nidle 3\npress X\nidle 3\ndown L\ndown R\nidle 3\n");

    const CommandRun run = card.boot(latin1Options);

    EXPECT_NE(std::string::npos, run.output.find("Dropping back to '/mnt/sd/games/Hello World.gpe' in /mnt/sd/games\n"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Dropping back to '/usr/gp2x/gp2xmenu' in /usr/gp2x\n"))
        << run.output;
    EXPECT_EQ("/mnt/sd/games/Hello World.gpe in /mnt/sd/games\n", readFile(card.out + "/played.log"));
    EXPECT_EQ("stock menu under launcher.sh, run by busybox\n", readFile(card.out + "/menu.log"));
    EXPECT_NE(std::string::npos, readFile(card.out + "/input.log").find("/mnt/sd/vaxil/vaxil.gpe 3\n"))
        << readFile(card.out + "/input.log");
}

class VfatLists : public testing::TestWithParam<const char*> {};

// With the shipped Recent and Favourites schemes: a game whose name has blanks, a quote and
// bytes above 127 is added to the favourites and started after another game, so that Recent
// is renamed over the list the first start wrote; booted again with an empty /tmp, both lists
// read whole and start it from their first entry, and the card holds the lists as written.
TEST_P(VfatLists, StartsAndAFavouriteWrittenOnVfatAreReadBackWholeAfterTheNextBoot)
{
    if (!vfatCardUnavailable().empty())
        GTEST_SKIP() << vfatCardUnavailable();
    const std::string game = "/mnt/sd/games/Dad's caf\xE9 \xFF.gpe";
    // As the shell names them: "./vaxilschemes/..." where it was started as "./vaxil.gpe".
    const std::string recentList = "vaxilschemes/recent/entries.txt";
    const std::string favouritesList = "vaxilschemes/favourites/entries.txt";
    ShellOnVfat card({"_", "favourites", "games", "recent"});
    const std::string played = "#!/bin/sh\necho \"$0 in $(pwd)\" >> \"$CONSOLE_OUT/played.log\"\n";
    card.cardFile(game.substr(8), played, 0755);
    card.cardFile("games/Other.gpe", played, 0755);
    // What the card holds once the shell has handed over, through the same driver.
    card.stockMenu("#!/bin/sh\ncd /mnt/sd/vaxil/vaxilschemes\n"
                   "cat recent/entries.txt > \"$CONSOLE_OUT/recent\"\n"
                   "cat favourites/entries.txt > \"$CONSOLE_OUT/favourites\"\n"
                   "printf '%s\\n' recent/* favourites/* /mnt/sd/games/* > \"$CONSOLE_OUT/listing\"\n"
                   "killall launcher.sh\n");
    const std::string leave = "press X\nidle 3\ndown L\ndown R\nidle 3\n";
    // The main menu: Favourites, Games, Recent. First boot: Other from the games, then the
    // game added to the favourites and started. Second boot: the game from Recent's first
    // entry, then from the favourites' first.
    card.buttons("press RIGHT\npress A\npress DOWN\npress A\n"
                 "visit\npress UP\npress START\npress DOWN\npress DOWN\npress A\npress A\n"
                 "visit\n" + leave +
                 "visit\npress RIGHT\npress RIGHT\npress A\npress A\n"
                 "visit\npress X\npress LEFT\npress LEFT\npress A\npress A\n"
                 "visit\n" + leave);
    const std::string image = card.place.file("card.img");

    const CommandRun first = card.boot(GetParam(), image);
    const CommandRun second = card.boot(GetParam(), image);

    // Each boot ends with the stock menu's killall launcher.sh.
    ASSERT_EQ(143, first.status) << first.output;
    ASSERT_EQ(143, second.status) << second.output;
    EXPECT_EQ(2, progressLines(first.output, "Writing list ", recentList + "...ok.")) << first.output;
    EXPECT_EQ(1, progressLines(first.output, "Writing list ", favouritesList + "...ok.")) << first.output;
    EXPECT_EQ(6, progressLines(second.output, "Reading list ", "")) << second.output;
    EXPECT_EQ(3, progressLines(second.output, "Reading list ", recentList + "... ok.")) << second.output;
    EXPECT_EQ(3, progressLines(second.output, "Reading list ", favouritesList + "... ok.")) << second.output;
    EXPECT_EQ(0, progressLines(second.output, "Writing list ", "")) << second.output;
    const std::string inGames = " in /mnt/sd/games\n";
    EXPECT_EQ("/mnt/sd/games/Other.gpe" + inGames + game + inGames + game + inGames + game + inGames,
              readFile(card.out + "/played.log"));
    const std::string state = "# This is automatically generated and overwritten by Vaxil\nscheme ";
    EXPECT_EQ(state + "Recent\nindex  0\n", readFile(card.out + "/visit-5/state"));
    EXPECT_EQ(state + "Favourites\nindex  0\n", readFile(card.out + "/visit-6/state"));
    EXPECT_EQ("games\t" + game + "\ngames\t/mnt/sd/games/Other.gpe\nend\n", readFile(card.out + "/recent"));
    EXPECT_EQ("games\t" + game + "\nend\n", readFile(card.out + "/favourites"));
    const std::string listing = readFile(card.out + "/listing");
    EXPECT_EQ(0, occurrences(listing, "entries.txt.new")) << listing;
    EXPECT_EQ(1, occurrences(listing, "\nrecent/entries.txt\n")) << listing;
    EXPECT_EQ(1, occurrences(listing, "\nfavourites/entries.txt\n")) << listing;
    EXPECT_EQ(1, occurrences(listing, "\n" + game + "\n")) << listing;
}

INSTANTIATE_TEST_SUITE_P(MountOptions, VfatLists, testing::Values("", latin1Options),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "Latin1ShortNamesLower" : "KernelDefaults");
                         });
