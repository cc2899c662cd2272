// The shell on a card mounted through the kernel's own vfat driver, started from the card
// as the console starts it, with BusyBox's /bin/sh running its launch scripts and BusyBox's
// killall: a launch that fails, the return to the same list and the hand-over to the stock
// menu (console/vfat-card).
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "support/CommandRun.h"
#include "support/TempDirectory.h"
#include "support/VfatCard.h"

namespace {

void copyTree(const std::string& from, const std::string& to)
{
    ASSERT_EQ(0, runCommand("mkdir -p " + shellQuoted(to) + " && cp -R " + shellQuoted(from) + " "
                            + shellQuoted(to)).status);
}

}

TEST(VfatConsole, ShellStartedFromTheCardLaunchesComesBackAndHandsOverToTheStockMenu)
{
    if (!vfatCardUnavailable().empty())
        GTEST_SKIP() << vfatCardUnavailable();
    TempDirectory place;
    const std::string out = place.makeDirectory("out");
    place.write("card/vaxil/vaxil.gpe", readFile(VAXIL_PROGRAM), 0755);
    for (const char* scheme : {"_", "games"})
        copyTree(std::string(VAXIL_BINARY_DIR) + "/vaxilschemes/" + scheme, place.file("card/vaxil/vaxilschemes"));
    place.write("card/games/Hello World.gpe",
                "#!/bin/sh\necho \"$0 in $(pwd)\" >> \"$CONSOLE_OUT/played.log\"\necho failing >&2\nexit 3\n", 0755);
    place.write("gp2x/gp2xmenu",
                "#!/bin/sh\necho \"stock menu under $(cat /proc/$PPID/comm), run by $(basename $(readlink /proc/$PPID/exe))\" \\\n"
                "    >> \"$CONSOLE_OUT/menu.log\"\n"
                "killall launcher.sh\n",
                0755);
    // The failing game, its report dismissed, back to the menu, L and R together to leave.
    place.write("out/buttons", "press A\nidle 3\npress A\nvisit\npress A\nidle 3\npress X\nidle 3\ndown L\ndown R\n"
                               "idle 3\n");

    const std::string standIn = "--card " + shellQuoted(place.file("card")) + " --gp2x "
                                + shellQuoted(place.file("gp2x")) + " --out " + shellQuoted(out)
                                + " --env LD_PRELOAD=" + shellQuoted(VAXIL_CONSOLE_PRELOAD) + " --env CONSOLE_OUT="
                                + shellQuoted(out) + " --env CONSOLE_BUTTONS=" + shellQuoted(out + "/buttons")
                                + " --env SDL_VIDEODRIVER=dummy --env SDL_AUDIODRIVER=dummy --from-card";
    const CommandRun run =
        runOnVfatCard("codepage=437,iocharset=iso8859-1,shortname=lower", "/mnt/sd/vaxil/vaxil.gpe", standIn);

    EXPECT_NE(std::string::npos, run.output.find("Dropping back to '/mnt/sd/games/Hello World.gpe' in /mnt/sd/games\n"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Dropping back to '/usr/gp2x/gp2xmenu' in /usr/gp2x\n"))
        << run.output;
    EXPECT_EQ("/mnt/sd/games/Hello World.gpe in /mnt/sd/games\n", readFile(out + "/played.log"));
    EXPECT_EQ("stock menu under launcher.sh, run by busybox\n", readFile(out + "/menu.log"));
    EXPECT_NE(std::string::npos, readFile(out + "/input.log").find("/mnt/sd/vaxil/vaxil.gpe 3\n"))
        << readFile(out + "/input.log");
}
