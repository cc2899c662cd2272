// scheme-check on small trees: each mistake an author makes reported and counted,
// why a scheme is not shown, and which images and colours fall back to the shared ones.
#include "tools/check/SchemeCheck.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SchemeTree.h"
#include "tools/png/PngWriter.h"

namespace {

// Matches a whole line by the line breaks on both sides, so "listed: 1" is not found in "listed:
// 12". The very first line of a report has no break before it and cannot be found this way.
bool hasLine(const CheckReport& report, const std::string& line)
{
    return report.text.find("\n" + line + "\n") != std::string::npos;
}

void expectLine(const CheckReport& report, const std::string& line)
{
    EXPECT_TRUE(hasLine(report, line)) << line << "\n" << report.text;
}

// Counts the lines that begin with the 11 characters of "  problem: ". Hints and notes begin
// otherwise and stay out of the count.
int problemLines(const CheckReport& report)
{
    std::istringstream lines(report.text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.compare(0, 11, "  problem: ") == 0 ? 1 : 0;
    return count;
}

std::string lastLine(const CheckReport& report)
{
    // Drops the closing line break, or the search below would stop at it and return nothing. A
    // text of one line has no other break: npos + 1 is 0, so the whole line comes back.
    const std::string text = report.text.substr(0, report.text.size() - 1);
    return text.substr(text.rfind('\n') + 1);
}

// The count, the printed problems and the closing line always agree.
void expectConsistentCount(const CheckReport& report)
{
    // Compares three independent sources: the number in the report, the lines printed and the
    // closing sentence. A problem that is printed but not added up, or added up but not printed,
    // fails here whatever else a test looks at.
    EXPECT_EQ(report.problems, problemLines(report)) << report.text;
    // Gives "No problems found.", "1 problem found." or, say, "5 problems found."
    const std::string verdict = report.problems == 0 ? "No problems found."
                                : std::to_string(report.problems) + (report.problems == 1 ? " problem" : " problems")
                                      + " found.";
    EXPECT_EQ(verdict, lastLine(report)) << report.text;
}

// A picture with an alpha channel, as image editors save one.
void writeTranslucentPng(const std::string& path, int width, int height)
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    // On failure this leaves the helper only, not the test that called it.
    ASSERT_NE(nullptr, image);
    // SDL_FillRect takes the raw pixel value. With the masks above, 0x80402010 is red 10, green
    // 20, blue 40 and alpha 80 in hexadecimal, about half transparent.
    SDL_FillRect(image, nullptr, 0x80402010);
    EXPECT_TRUE(writePng(image, path, PngChannels::Rgba));
    SDL_FreeSurface(image);
}

// A scheme with nothing wrong: its application named by its path on the console.
class CleanScheme {
public:
    // Writes the shared directory "_", one complete scheme and a card that holds its application
    // and one file for it to list. Paths are relative to the tree's root; the "card" directory
    // plays the part of /mnt/sd, so the application line and the file card/emus/gpsp/gpsp.gpe
    // belong together.
    CleanScheme()
    {
        tree.writeFile("vaxilschemes/_/colors.txt", "filelist_text C8D6E4FF\n");
        tree.addScheme("gba", "name GBA\napplication /mnt/sd/emus/gpsp/gpsp.gpe\nextension .gba\n");
        tree.writeFile("vaxilschemes/gba/colors.txt", "filelist_focus 7FD4FFFF\n");
        tree.writeImage("vaxilschemes/gba/menuicon.png", 64, 64, 0x2050A0FF);
        tree.writeImage("vaxilschemes/gba/background.png", 320, 240, 0x102030FF);
        tree.writeFile("card/emus/gpsp/gpsp.gpe", "");
        tree.writeFile("card/roms/game.gba", "");
    }

    // Public, because each mistake is made by editing this tree after the constructor has filled
    // it and before checkSchemes reads it.
    SchemeTree tree;
};

// One edit to a CleanScheme and what the report must say about it. The expected line may be a hint
// printed beside a problem, so the count is given separately from it.
struct MistakeCase {
    const char* mistake;
    std::function<void(SchemeTree&)> make;
    std::string expected;  // the problem's (or hint's) whole line, or "" for the clean scheme
    std::string absent;    // a text no line may hold, or ""
    // One unless a case says otherwise. Cases that cause no more than a hint give 0; an
    // application in another letter case expects a hint line too, but keeps 1 because the scheme
    // is also left out.
    int problems = 1;
};

// A text with two gaps that browserSize fills, not a printf format. It is a plain constant, so it
// is ready when the table below calls browserSize while the program starts.
const char* const browserSizeProblem =
    "  problem: background.png is %s, not 320x240: the file browser draws it unscaled from the top-left corner, "
    "so %s: make it 320x240";

std::string browserSize(const std::string& size, const std::string& shows)
{
    std::string line = browserSizeProblem;
    // The order matters: once the first "%s" is replaced by the size, the same search finds the
    // second one for what shows.
    line.replace(line.find("%s"), 2, size);
    return line.replace(line.find("%s"), 2, shows);
}

// Writing a file that CleanScheme already made replaces it, so a scheme.txt given here is the
// complete new one. Several leave out the name line, which is no problem in itself: the directory
// name serves instead.
const MistakeCase mistakeCases[] = {
    {"none", [](SchemeTree&) {}, "", "letter case", 0},
    {"a typo in a scheme.txt key",
     [](SchemeTree& tree) { tree.addScheme("gba", "name GBA\napplication gpsp.gpe\nextention .gba\n"); },
     "  problem: scheme.txt: \"extention\" is not a key the shell reads: did you mean extension? "
     "Without extension, the scheme lists every file on the card."},
    {"a scheme.txt key in another letter case",
     [](SchemeTree& tree) { tree.addScheme("gba", "Name GBA\napplication gpsp.gpe\nextension .gba\n"); },
     "  problem: scheme.txt: \"Name\" is not a key the shell reads: did you mean name? Letter case counts. "
     "Without name, the main menu shows the directory name."},
    {"a pattern as extension",
     [](SchemeTree& tree) { tree.addScheme("gba", "application gpsp.gpe\nextension *.gba\n"); },
     "  problem: extension \"*.gba\" lists no file on the card: it is not a pattern but the end of a file "
     "name, compared as written: write \".gba\""},
    {"an extension in the wrong letter case",
     [](SchemeTree& tree) { tree.addScheme("gba", "application gpsp.gpe\nextension .GBA\n"); },
     "  problem: extension \".GBA\" lists no file on the card: 1 file ends in \".gba\" (as game.gba): "
     "letter case counts"},
    {"an extension that two files end with in another letter case",
     [](SchemeTree& tree) {
         // CleanScheme already has game.gba, so with other.gba two files miss the extension by
         // letter case. This checks the plural wording against the single file of the case before.
         tree.addScheme("gba", "application gpsp.gpe\nextension .GBA\n");
         tree.writeFile("card/roms/other.gba", "");
     },
     "  problem: extension \".GBA\" lists no file on the card: 2 files end in \".gba\" (as game.gba): "
     "letter case counts"},
    {"two more files in another letter case than the extension",
     [](SchemeTree& tree) {
         // The extension is still .gba and still lists game.gba. The two files it passes over may
         // be meant to be left out, so they earn a hint and no problem.
         tree.writeFile("card/roms/B.GBA", "");
         tree.writeFile("card/roms/C.Gba", "");
     },
     "  hint: 2 more files end in it in another letter case (as B.GBA): they are not listed", "", 0},
    {"an extension ending in a blank",
     [](SchemeTree& tree) { tree.addScheme("gba", "application gpsp.gpe\nextension .gba \n"); },
     "  problem: extension \".gba \" lists no file on the card: it ends with a blank, which a file name "
     "would have to end with too"},
    {"an extension of files the card does not hold",
     [](SchemeTree& tree) { tree.addScheme("gba", "application gpsp.gpe\nextension .gbc\n"); },
     "  problem: extension \".gbc\" lists no file on the card: no file name on the card ends with \".gbc\""},
    {"a colour written as a web colour",
     [](SchemeTree& tree) { tree.writeFile("vaxilschemes/gba/colors.txt", "filelist_focus #7FD4FF\n"); },
     "  problem: colors.txt: filelist_focus \"#7FD4FF\" reads as unset, so built-in FF000000 is used: "
     "a colour is eight hexadecimal digits RRGGBBAA without \"#\" (alpha FF is opaque): write 7FD4FFFF"},
    {"a box colour without alpha",
     [](SchemeTree& tree) { tree.writeFile("vaxilschemes/_/colors.txt", "box_color 2050A0\n"); },
     "  problem: colors.txt: box_color \"2050A0\" has alpha 00, so what it fills is invisible: "
     "a colour is eight hexadecimal digits RRGGBBAA without \"#\" (alpha FF is opaque): write 2050A0FF"},
    {"a typo in a colour key",
     [](SchemeTree& tree) { tree.writeFile("vaxilschemes/gba/colors.txt", "filelist_focuss 7FD4FFFF\n"); },
     "  problem: colors.txt: \"filelist_focuss\" is not a colour key the shell reads: did you mean filelist_focus?"},
    {"a menu icon larger than its cell",
     [](SchemeTree& tree) { tree.writeImage("vaxilschemes/gba/menuicon.png", 128, 128, 0x2050A0FF); },
     "  problem: menuicon.png is larger than its 64x64 cell: it overlaps its neighbours; make it 64x64 at most"},
    {"a background with an alpha channel",
     [](SchemeTree& tree) { writeTranslucentPng(tree.schemes + "/gba/background.png", 320, 240); },
     "  problem: background.png has an alpha channel: the file browser blends it pixel by pixel on every "
     "frame (11.3 million instructions a frame against 5.4 million for an opaque one): save it opaque, "
     "without alpha"},
    {"a browser background larger than the screen",
     [](SchemeTree& tree) { tree.writeImage("vaxilschemes/gba/background.png", 640, 480, 0x102030FF); },
     browserSize("640x480", "only its top-left 320x240 pixels show")},
    {"a browser background smaller than the screen",
     [](SchemeTree& tree) { tree.writeImage("vaxilschemes/gba/background.png", 160, 120, 0x102030FF); },
     browserSize("160x120", "the rest of the screen keeps what the previous screen or frame drew there")},
    {"a browser background wider and lower than the screen",
     [](SchemeTree& tree) { tree.writeImage("vaxilschemes/gba/background.png", 400, 200, 0x102030FF); },
     browserSize("400x200", "only its top-left 320x200 pixels show and the rest of the screen keeps what the "
                            "previous screen or frame drew there")},
    {"a shared browser background of another size",
     [](SchemeTree& tree) { tree.writeImage("vaxilschemes/_/defaultbackground.png", 320, 256, 0x102030FF); },
     "  problem: defaultbackground.png is 320x256, not 320x240: the file browser draws it unscaled from the "
     "top-left corner, so only its top-left 320x240 pixels show: make it 320x240"},
    {"a main menu background of another size",
     [](SchemeTree& tree) { tree.writeImage("vaxilschemes/_/background.png", 640, 480, 0x102030FF); },
     "  problem: background.png is 640x480, not 320x240: the main menu draws it unscaled from the top-left "
     "corner, so only its top-left 320x240 pixels show: make it 320x240"},
    {"a scheme.txt key given twice",
     [](SchemeTree& tree) {
         // With two lines the message can quote both values, the used .gba and the ignored .gbc.
         // The next case, with three, gives the count and quotes only the used value.
         tree.addScheme("gba", "name GBA\napplication gpsp.gpe\nextension .gba\nextension .gbc\n");
     },
     "  problem: scheme.txt gives extension twice: the shell uses the first, \".gba\", and ignores the other, "
     "\".gbc\": keep one extension line"},
    {"a scheme.txt key given three times",
     [](SchemeTree& tree) { tree.addScheme("gba", "name GBA\nname Game Boy\napplication gpsp.gpe\nname A\n"); },
     "  problem: scheme.txt gives name 3 times: the shell uses the first, \"GBA\", and ignores the others: "
     "keep one name line"},
    {"a byte-order mark before the first line",
     [](SchemeTree& tree) { tree.addScheme("gba", "\xEF\xBB\xBFname GBA\napplication gpsp.gpe\nextension .gba\n"); },
     "  problem: scheme.txt starts with a UTF-8 byte-order mark, which most editors do not show: the shell reads "
     "it as part of the first line, so it does not read name (without name, the main menu shows the directory "
     "name): save the file without the mark (as UTF-8 without BOM, or as plain ASCII)",
     "is not a key the shell reads"},
    {"Scheme.txt in another letter case",
     [](SchemeTree& tree) {
         // Renames rather than adds, so that no scheme.txt remains beside it. The report must name
         // the file it did find instead of saying that the directory holds none.
         std::filesystem::rename(tree.schemes + "/gba/scheme.txt", tree.schemes + "/gba/Scheme.txt");
     },
     "  problem: it holds Scheme.txt, not scheme.txt: the console's FAT card finds it there, as FAT ignores "
     "letter case, but a PC does not (nor does make preview): name it scheme.txt"},
    {"an application the card does not hold",
     [](SchemeTree& tree) { tree.addScheme("gba", "application gpsp2x.gpe\nextension .gba\n"); },
     "  problem: application \"gpsp2x.gpe\" is not on the card: no path under /mnt/sd ends with it, so the "
     "shell leaves the scheme out"},
    {"an application in another letter case",
     [](SchemeTree& tree) { tree.addScheme("gba", "application GPSP.gpe\nextension .gba\n"); },
     "  hint: /mnt/sd/emus/gpsp/gpsp.gpe differs from it only in letter case, which counts"},
    {"an application named by its path on the PC",
     [](SchemeTree& tree) { tree.addScheme("gba", "application " + tree.card + "/emus/gpsp/gpsp.gpe\n"); },
     "  hint: the shell sees the card as /mnt/sd: write \"/mnt/sd/emus/gpsp/gpsp.gpe\""},
    {"an application in a folder whose name begins like the card's",
     [](SchemeTree& tree) {
         // The path starts with the same letters as the card's, but goes on with "board". A bare
         // comparison of beginnings would take it for a path on the card and advise /mnt/sd; the
         // match has to end at a directory name. The application is still missing from the card,
         // hence the one problem.
         tree.addScheme("gba", "application " + tree.card + "board/emus/gpsp/gpsp.gpe\nextension .gba\n");
         tree.writeFile("cardboard/emus/gpsp/gpsp.gpe", "");
     },
     "", "hint: the shell sees the card as /mnt/sd", 1},
    {"a directory without scheme.txt",
     [](SchemeTree& tree) { tree.writeFile("vaxilschemes/notes/readme.txt", ""); },
     "  problem: it holds no scheme.txt, so the shell does not take it for a scheme"},
};

}

TEST(SchemeCheckMistakes, EachIsReportedAndCountedAloneAndTheCleanSchemeHasNone)
{
    for (const MistakeCase& mistake : mistakeCases) {
        SCOPED_TRACE(mistake.mistake);
        // Built anew for every case, so that no mistake carries over to the next and a count of 1
        // belongs to this one alone.
        CleanScheme scheme;
        mistake.make(scheme.tree);
        const CheckReport report = checkSchemes(scheme.tree.schemes, scheme.tree.card);
        expectConsistentCount(report);
        EXPECT_EQ(mistake.problems, report.problems) << report.text;
        // Picks out the clean scheme. The cardboard case expects no particular line either, but
        // has a problem, and its application would not be found.
        if (mistake.expected.empty() && mistake.problems == 0)
            expectLine(report, "  application: /mnt/sd/emus/gpsp/gpsp.gpe (" + scheme.tree.card
                                   + "/emus/gpsp/gpsp.gpe on this PC)");
        if (!mistake.expected.empty())
            expectLine(report, mistake.expected);
        // The check is skipped for an empty text because find("") succeeds at position 0 in any
        // report, which would fail every case that forbids nothing.
        if (!mistake.absent.empty())
            EXPECT_EQ(std::string::npos, report.text.find(mistake.absent)) << report.text;
    }
}

TEST(SchemeCheckMistakes, WithoutACardWhatTheCardDecidesIsNotCheckedNorCounted)
{
    CleanScheme scheme;
    // With a card, the extension *.gba is a problem, as the table above shows. Whether it lists
    // files depends on the card, so here it must not be counted.
    scheme.tree.addScheme("gba", "name GBA\napplication gpsp.gpe\nextension *.gba\n");
    scheme.tree.addScheme("games", "application *\nextension .gpe\n");
    // An empty card path stands for no card given. CleanScheme's card directory exists all the
    // same, but the check is not told of it.
    const CheckReport report = checkSchemes(scheme.tree.schemes, "");
    expectConsistentCount(report);
    EXPECT_EQ(0, report.problems) << report.text;
    expectLine(report, "Scheme \"GBA\" (directory gba): shown if its application is on the card");
    expectLine(report, "  application: \"gpsp.gpe\": not checked: no card given");
    expectLine(report, "  extension: .gpe: the files it lists are not checked: no card given");
    expectLine(report, "Checked without a card: give CARD-DIR to check applications and extensions.");
}

TEST(SchemeCheckMistakes, SeveralMistakesAreEachCounted)
{
    CleanScheme scheme;
    // Two mistakes here, two in colors.txt and the oversized icon make five. The extension in the
    // wrong letter case counts even though the missing application already keeps the scheme from
    // being shown, as the author has to correct both.
    scheme.tree.addScheme("gba", "application gpsp2x.gpe\nextension .GBA\n");
    scheme.tree.writeFile("vaxilschemes/gba/colors.txt", "filelist_focus #7FD4FF\nbox_colour 112233FF\n");
    scheme.tree.writeImage("vaxilschemes/gba/menuicon.png", 128, 128, 0x2050A0FF);
    const CheckReport report = checkSchemes(scheme.tree.schemes, scheme.tree.card);
    expectConsistentCount(report);
    EXPECT_EQ(5, report.problems) << report.text;
}

TEST(SchemeCheckMistakes, TheSourceOfTheShippedSchemesPointsToTheBuiltTree)
{
    const std::string source = std::string(VAXIL_SOURCE_DIR) + "/vaxilschemes";
    // The number of problems is left open, as it depends on what the source directory holds; only
    // its agreement with the printed lines and the hint are checked.
    const CheckReport report = checkSchemes(source, "");
    expectConsistentCount(report);
    expectLine(report, "  hint: this looks like the project's source of the shipped schemes, whose images and "
                       "fonts are made when it is built: check " VAXIL_SOURCE_DIR "/build/vaxilschemes instead "
                       "(make build makes it)");
}

namespace {

// Two schemes beside a shared directory: "games" is in order, while "player" names an application
// the card lacks. A test therefore starts with exactly one problem and must add the missing files
// if it wants none. GoogleTest makes a new fixture, and so a new tree, for each test.
class SchemeCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared directory and "games" set filelist_focus to different values, so the report
        // shows which of them won.
        tree.writeFile("vaxilschemes/_/colors.txt", "filelist_focus 2050A0FF\n");
        tree.writeImage("vaxilschemes/_/defaultfileicon.png", 32, 32, 0x808080FF);
        tree.addScheme("games", "name Games\napplication *\nextension .gpe\n");
        tree.writeFile("vaxilschemes/games/colors.txt", "filelist_focus FFD000FF\npopup_text FFFFFFFF\n");
        tree.addScheme("player", "application player.gpe\narguments -x %s\nextension .mp4\n");
        // Gives "games" a file ending in .gpe to list. Without it, its extension would list
        // nothing and count as a second problem.
        tree.writeFile("card/apps/tool.gpe", "");
    }

    SchemeTree tree;
};

}

// A scheme that is not shown counts one problem, not one more for its empty list.
TEST_F(SchemeCheckTest, ShowsTheSchemeOnceItsApplicationIsOnTheCard)
{
    const CheckReport before = checkSchemes(tree.schemes, tree.card);
    // The scheme has no name line, so the report calls it by its directory name.
    expectLine(before, "Scheme \"player\" (directory player): not shown");
    expectLine(before, "  extension: .mp4, card files listed: 0");
    EXPECT_EQ(1, before.problems) << before.text;
    // Both files are needed for a count of 0: the application gets the scheme shown, and from then
    // on an extension that lists no file would be a problem of its own.
    tree.writeFile("card/apps/player.gpe", "");
    tree.writeFile("card/films/trip.mp4", "");
    // The second call on the same paths has to see the new files, so nothing may be kept from the
    // first.
    const CheckReport after = checkSchemes(tree.schemes, tree.card);
    expectLine(after, "Scheme \"player\" (directory player): shown");
    expectLine(after, "  application: /mnt/sd/apps/player.gpe (" + tree.card + "/apps/player.gpe on this PC)");
    expectLine(after, "  extension: .mp4, card files listed: 1");
    EXPECT_EQ(0, after.problems) << after.text;
}

TEST_F(SchemeCheckTest, TellsWhereImagesAndColorsComeFrom)
{
    // Only the menu icon is the scheme's own. The file icon is left to the shared directory and
    // the background to neither, which gives one image for each of the three outcomes.
    tree.writeImage("vaxilschemes/games/menuicon.png", 64, 64, 0xFF0000FF);
    const CheckReport report = checkSchemes(tree.schemes, tree.card);
    expectLine(report, "  menuicon.png: own (64x64)");
    expectLine(report, "  fileicon.png: shared defaultfileicon.png (32x32)");
    expectLine(report, "  background.png: none: the file browser is filled with background_color");
    // The scheme's value hides the shared 2050A0FF. The next line covers a key that neither
    // colors.txt sets, which falls through to the built-in value.
    expectLine(report, "  filelist_focus: own FFD000FF");
    expectLine(report, "  background_color: built-in 000000FF");
    expectLine(report, "  hint: colors.txt: popup_text has no effect here: the main menu and the popups use the "
                       "shared colours");
    // Differs from the file browser's line above: this one is about the main menu's own
    // background.png in "_". expectLine searches the whole report, so the wording alone tells the
    // two apart.
    expectLine(report, "  background.png: none: the main menu is filled with background_color");
}

TEST_F(SchemeCheckTest, TheMainMenuBackgroundWithAlphaGetsAHintOnly)
{
    // The same picture in a scheme's directory is a problem, because the file browser blends it on
    // every frame. The main menu does so only after a button press, so here it must stay a hint.
    writeTranslucentPng(tree.schemes + "/_/background.png", 320, 240);
    // These two files settle the fixture's one problem, so that the 0 below speaks for the
    // background alone.
    tree.writeFile("card/apps/player.gpe", "");
    tree.writeFile("card/films/trip.mp4", "");
    const CheckReport report = checkSchemes(tree.schemes, tree.card);
    expectLine(report, "  hint: background.png has an alpha channel: the main menu blends it pixel by pixel after "
                       "every button press: save it opaque, without alpha, to make that quicker");
    EXPECT_EQ(0, report.problems) << report.text;
}

namespace {

// The schemes and the problems found in them, in report order.
std::vector<std::string> findings(const CheckReport& report)
{
    std::istringstream lines(report.text);
    std::vector<std::string> found;
    // Keeps the "Scheme" lines along with the problems, so that a problem under another scheme, or
    // a scheme shown in one report and not in the other, makes the lists differ. Notes and hints
    // are dropped, as they may differ between the two ways of checking the same scheme.
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 7, "Scheme ") == 0 || line.compare(0, 11, "  problem: ") == 0)
            found.push_back(line);
    return found;
}

}

// An author's folder without "_" (a tree, or a single scheme) gets the shipped "_", as the
// preview gives it: the same findings as the tree the preview assembles from it.
TEST(SchemeCheckLayouts, AFolderWithoutSharedDirectoryIsCheckedAsThePreviewRunsIt)
{
    namespace fs = std::filesystem;
    const std::string shipped = VAXIL_BINARY_DIR "/vaxilschemes/_";
    SchemeTree tree;
    // The extension .GBA misses game.gba by letter case. This deliberate problem gives the
    // comparison below something to find; two reports without findings would agree too easily.
    tree.writeFile("author/gba/scheme.txt", "name GBA\napplication gpsp.gpe\nextension .GBA\n");
    tree.writeFile("card/emus/gpsp.gpe", "");
    tree.writeFile("card/roms/game.gba", "");
    const std::string assembled = tree.root + "/assembled/vaxilschemes";
    // fs::copy makes the last directory of its target but not the ones above it, so these must
    // exist first.
    fs::create_directories(assembled);
    fs::copy(shipped, assembled + "/_", fs::copy_options::recursive);
    fs::copy(tree.root + "/author/gba", assembled + "/gba", fs::copy_options::recursive);
    const CheckReport previewed = checkSchemes(assembled, tree.card);
    // Exactly one problem also means that the shipped "_" adds none of its own.
    ASSERT_EQ(1, previewed.problems) << previewed.text;

    // "author" is a tree with the scheme below it, "author/gba" the scheme's directory itself.
    // Both must lead to the same findings.
    for (const std::string folder : {"author", "author/gba"}) {
        SCOPED_TRACE(folder);
        // The third argument is the shared directory to use when the folder has none. The
        // assembled tree above has its own "_" and is checked without it.
        const CheckReport report = checkSchemes(tree.root + "/" + folder, tree.card, shipped);
        expectConsistentCount(report);
        expectLine(report, "  none of its own: checked with the shipped one, " + shipped + ", as make preview runs it");
        EXPECT_EQ(findings(previewed), findings(report)) << report.text;
    }
    // This note belongs to the single scheme only, so it is checked outside the loop.
    expectLine(checkSchemes(tree.root + "/author/gba", tree.card, shipped),
               "  note: it holds a scheme.txt, so it is checked as the one scheme of a schemes tree, as make "
               "preview runs it");
}
