// scheme-check on small trees: why a scheme is not shown, and which images and
// colours fall back to the shared ones.
#include "tools/check/SchemeCheck.h"

#include <string>

#include <gtest/gtest.h>

#include "support/SchemeTree.h"

namespace {

class SchemeCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.writeFile("vaxilschemes/_/colors.txt", "filelist_text zz\nbox_colour 112233FF\nfilelist_focus 2050A0FF\n");
        tree.writeImage("vaxilschemes/_/defaultfileicon.png", 32, 32, 0x808080FF);
        tree.addScheme("games", "name Games\napplication *\nextension .gpe\n");
        tree.writeFile("vaxilschemes/games/colors.txt", "filelist_focus FFD000FF\npopup_text FFFFFFFF\n");
        tree.addScheme("player", "application player.gpe\narguments -x %s\nextension .mp4\n");
        tree.writeFile("vaxilschemes/notes/readme.txt", "not a scheme\n");
        tree.writeFile("card/apps/tool.gpe", "");
    }

    void expectLine(const CheckReport& report, const std::string& line)
    {
        EXPECT_NE(std::string::npos, report.text.find("\n" + line + "\n")) << line << "\n" << report.text;
    }

    SchemeTree tree;
};

}

TEST_F(SchemeCheckTest, TellsWhySchemesAreNotShown)
{
    const CheckReport report = checkSchemes(tree.schemes, tree.card);
    expectLine(report, "Scheme \"Games\" (directory games): shown");
    expectLine(report, "Scheme \"player\" (directory player): not shown: application \"player.gpe\" is not on the card");
    expectLine(report, "Directory \"notes\": not shown: it holds no scheme.txt");
    expectLine(report, "  colors.txt: filelist_text reads as unset: built-in 00000000 is used");
    expectLine(report, "  colors.txt: \"box_colour\" is not a colour key the shell reads");
    EXPECT_EQ(4, report.problems) << report.text;
}

TEST_F(SchemeCheckTest, ShowsTheSchemeOnceItsApplicationIsOnTheCard)
{
    tree.writeFile("card/apps/player.gpe", "");
    const CheckReport report = checkSchemes(tree.schemes, tree.card);
    expectLine(report, "Scheme \"player\" (directory player): shown");
    expectLine(report, "  application: " + tree.card + "/apps/player.gpe");
    EXPECT_EQ(3, report.problems) << report.text;
}

TEST_F(SchemeCheckTest, WithoutACardOnlySchemesWithoutApplicationShow)
{
    tree.writeFile("card/apps/player.gpe", "");
    const CheckReport report = checkSchemes(tree.schemes, "");
    expectLine(report, "Scheme \"Games\" (directory games): shown");
    expectLine(report, "Scheme \"player\" (directory player): not shown: application \"player.gpe\" is not on the card");
}

TEST_F(SchemeCheckTest, TellsWhereImagesAndColoursComeFrom)
{
    tree.writeImage("vaxilschemes/games/menuicon.png", 64, 64, 0xFF0000FF);
    const CheckReport report = checkSchemes(tree.schemes, tree.card);
    expectLine(report, "  menuicon.png: own (64x64)");
    expectLine(report, "  fileicon.png: shared defaultfileicon.png (32x32)");
    expectLine(report, "  background.png: none: the file browser is filled with background_color");
    expectLine(report, "  filelist_focus: own FFD000FF");
    expectLine(report, "  background_color: built-in 000000FF");
    expectLine(report, "  colors.txt: popup_text has no effect here: the main menu and the popups use the shared colours");
    expectLine(report, "  background.png: none: the main menu is filled with background_color");
}
