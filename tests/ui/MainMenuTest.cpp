// Main menu: the grid's frames pixel by pixel, its navigation, the system
// operations it calls and the notices' buttons.
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL/SDL_gfxPrimitives.h>
#include <gtest/gtest.h>

#include "catalogue/SchemeCatalogue.h"
#include "config/Version.h"
#include "support/FrameScript.h"
#include "support/SchemeTree.h"
#include "support/ScreenFixture.h"
#include "ui/Input.h"
#include "ui/MainMenu.h"
#include "ui/ScreenLayout.h"

namespace {

// Builds main menus over generated scheme trees, then checks their drawn frames, the selection
// after button presses, and the system operations they call. makeMenu() writes the tree, loads the
// catalogue and creates the menu; runWith() queues button events and runs it. Expected frames are
// painted from literal coordinates and colours, apart from the layout code being tested.
// RecordingSystem takes the place of the real operations and keeps its answers and its call log in
// static members, which SetUp and the table of operations reset. The number of screen flips shows
// which popups and notices appeared.
const Uint32 backgroundColor = 0x204080FF;
const Uint32 boxFill = 0x102030FF;
const Uint32 boxBorder = 0xF8F8F8FF;
const Uint32 selectionFill = 0x800000FF;
const Uint32 selectionBorder = 0xF8FC00FF;
const Uint32 nameColor = 0xF0E0D0FF;
const Uint32 backgroundImageColor = 0x402000FF;
const Uint32 defaultVersionColor = 0x9B6242FF;

// The menu reads these values while the expected frames use the constants above, so the two must
// be changed together. No version_color is given, which leaves the version text in its default
// colour.
const char sharedColors[] =
    "background_color 204080FF\n"
    "box_color 102030FF\n"
    "box_border F8F8F8FF\n"
    "selection_color 800000FF\n"
    "selection_border F8FC00FF\n"
    "text_color F0E0D0FF\n";

// Icon sizes chosen for the halvings: 81 puts the icon 8 (not 9) pixels up and
// left of the cell, 33 gives 15, 1 gives 31.
struct IconSpec {
    int width, height;
    Uint32 color;
};
const IconSpec icons[] = {
    {81, 81, 0x00FC00FF}, {40, 30, 0x0000F8FF}, {64, 64, 0xF800F8FF},
    {10, 50, 0x00FCF8FF}, {33, 33, 0x808080FF}, {1, 1, 0xF8A000FF},
};

std::string schemeDirectory(int i)
{
    return "s" + std::to_string(i);
}

// Undoes schemeDirectory: "s4" gives 4. The catalogue decides the order of the schemes, so an
// expected frame finds a scheme's icon by its directory and not by its position.
int iconIndex(const std::string& directory)
{
    return std::stoi(directory.substr(1));
}

struct Corner {
    int x, y;
};

// The box corners are inclusive, and cells needs one entry for each scheme. The coordinates are
// written out by hand so that an error in the menu's own layout arithmetic cannot repeat itself
// here.
struct LayoutCase {
    int count;
    int selection;
    Corner boxTopLeft, boxBottomRight;
    std::vector<Corner> cells;
    int nameBandTop;
    bool backgroundImage;
    const char* firstName;  // null for "Scheme 0"
};

// Stands in for the console's menu files: answers as set and records the
// operations that change something, in the order called.
struct RecordingSystem {
    // The members are static because the operations are handed to the menu as plain functions,
    // with no object to carry state.
    static bool classicPresent;
    static bool succeeds;
    static std::vector<std::string> calls;

    static void reset(bool present, bool success)
    {
        classicPresent = present;
        succeeds = success;
        calls.clear();
    }
    static bool present() { return classicPresent; }
    static bool switchToClassic() { return record("switch"); }
    static bool restoreClassic() { return record("restore"); }
    static bool install() { return record("install"); }
    // Logs the call even when it is set to fail, so a test can tell a failed operation from one
    // that was not tried.
    static bool record(const char* call)
    {
        calls.push_back(call);
        return succeeds;
    }
};
bool RecordingSystem::classicPresent = false;
bool RecordingSystem::succeeds = true;
std::vector<std::string> RecordingSystem::calls;

// The functions are matched by position. The last three have the same signature, so swapping two
// of them would still compile.
const SystemOperations recordingOperations = {
    RecordingSystem::present, RecordingSystem::switchToClassic, RecordingSystem::restoreClassic,
    RecordingSystem::install};

class MainMenuTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        RecordingSystem::reset(false, true);
    }

    void TearDown() override
    {
        // The catalogue is dropped while everything the base fixture set up still stands; the
        // other members live on until the fixture object itself goes.
        catalogue.reset();
        ScreenFixture::TearDown();
    }

    // count schemes s0, s1, ... named "Scheme <i>", with the icons above.
    MainMenu& makeMenu(int count, const std::string& colors = sharedColors,
                       bool backgroundImage = false, const char* firstName = nullptr)
    {
        // A fresh tree for each call keeps the schemes of an earlier table case out of the next
        // catalogue.
        tree = std::make_unique<SchemeTree>();
        tree->writeFile("vaxilschemes/_/colors.txt", colors);
        if (backgroundImage)
            tree->writeImage("vaxilschemes/_/background.png", 320, 240, backgroundImageColor);
        for (int i = 0; i < count; ++i) {
            std::string name = i == 0 && firstName ? firstName : "Scheme " + std::to_string(i);
            tree->addScheme(schemeDirectory(i), "name " + name + "\n");
            // Beyond six schemes the icons repeat: s6 gets the icon of s0.
            const IconSpec& icon = icons[i % 6];
            tree->writeImage("vaxilschemes/" + schemeDirectory(i) + "/menuicon.png", icon.width,
                             icon.height, icon.color);
        }
        catalogue = tree->makeCatalogue();
        // The reference returned below points at this object, so the next makeMenu call makes it
        // invalid.
        menu = std::make_unique<MainMenu>(catalogue.get(), recordingOperations);
        return *menu;
    }

    // The frame the case's literal coordinates describe.
    SDL_Surface* expectedFrame(const LayoutCase& c)
    {
        // The copy is taken for its size and pixel format; the fill that follows covers every
        // pixel of it.
        SDL_Surface* expected = copyOfScreen();
        fillBox(expected, 0, 0, 319, 239,
                c.backgroundImage ? backgroundImageColor : backgroundColor);
        Corner a = c.boxTopLeft, b = c.boxBottomRight;
        fillBox(expected, a.x, a.y, b.x, b.y, boxFill);
        outlineBox(expected, a.x, a.y, b.x, b.y, boxBorder);
        // Each cell is finished before the next begins, because the 81-pixel icon spills over. It
        // starts 8 left of its cell and ends at cell.x + 72, while the next cell starts at cell.x
        // + 70, so the later cell has to paint over it.
        for (int i = 0; i < c.count; ++i) {
            Corner cell = c.cells[i];
            if (i == c.selection) {
                fillBox(expected, cell.x, cell.y, cell.x + 64, cell.y + 64, selectionFill);
                outlineBox(expected, cell.x, cell.y, cell.x + 64, cell.y + 64, selectionBorder);
            }
            // There is no wrap-around here as in makeMenu, so a layout case may have at most six
            // schemes.
            const IconSpec& icon = icons[iconIndex(catalogue->schemes[i]->directoryName)];
            // Integer division cuts towards zero: (64 - 81) / 2 is -17 / 2 = -8, where a right
            // shift would give -9.
            int x = cell.x + (64 - icon.width) / 2, y = cell.y + (64 - icon.height) / 2;
            fillBox(expected, x, y, x + icon.width - 1, y + icon.height - 1, icon.color);
        }
        drawName(expected, c);
        // The text is a literal, so it has to follow when the program's version changes.
        stringColor(expected, 271, 231, "v0.2.1", defaultVersionColor);
        return expected;
    }

    // A separate void method, because ASSERT_TRUE returns from the function it stands in and
    // cannot do so from one that returns a surface.
    void drawName(SDL_Surface* expected, const LayoutCase& c)
    {
        std::string name = catalogue->schemes[c.selection]->displayName();
        SDL_Color color = {0xF0, 0xE0, 0xD0, 0};
        SDL_Surface* text = TTF_RenderText_Blended(font, name.c_str(), color);
        ASSERT_TRUE(text != nullptr);
        // The difference of the corners is one less than the number of columns: 198 - 122 = 76 for
        // a box 77 pixels wide. The centring is based on this smaller number. A text wider than
        // the box gives a negative offset, again cut towards zero: a width of 121 would give -45 /
        // 2 = -22.
        int boxWidth = c.boxBottomRight.x - c.boxTopLeft.x;
        SDL_Rect at = {static_cast<Sint16>(c.boxTopLeft.x + (boxWidth - text->w) / 2),
                       static_cast<Sint16>(c.nameBandTop + (18 - text->h) / 2), 0, 0};
        SDL_BlitSurface(text, nullptr, expected, &at);
        SDL_FreeSurface(text);
    }

    // Queues the events in order, runs the menu and returns what it returned.
    MenuOutcome runWith(const std::vector<std::pair<bool, int>>& events)
    {
        // A pair's first part is true for a press and false for a release. All events are queued
        // before the menu starts, so they must include one that ends the run; with an empty queue
        // it would go on waiting.
        for (const auto& event : events) {
            if (event.first)
                pushButtonDown(event.second);
            else
                pushButtonUp(event.second);
        }
        return menu->run();
    }

    std::unique_ptr<SchemeTree> tree;
    std::unique_ptr<SchemeCatalogue> catalogue;
    std::unique_ptr<MainMenu> menu;
};

std::pair<bool, int> down(int button)
{
    return {true, button};
}

std::pair<bool, int> up(int button)
{
    return {false, button};
}

TEST_F(MainMenuTest, FramesForOneFourAndSixSchemes)
{
    // The box stays centred on x 160 and y 140. A second row of 70 pixels is split evenly, moving
    // the top from 90 to 55 and the bottom from 190 to 225.
    const LayoutCase cases[] = {
        // A name wider than the box: its halving is negative and odd.
        {1, 0, {122, 90}, {198, 190}, {{128, 96}}, 166, false, "A much longer scheme title"},
        {4, 2, {17, 90}, {303, 190}, {{23, 96}, {93, 96}, {163, 96}, {233, 96}}, 166, true,
         nullptr},
        {6, 5, {17, 55}, {303, 225},
         {{23, 61}, {93, 61}, {163, 61}, {233, 61}, {23, 131}, {93, 131}}, 201, false, nullptr},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE("schemes: " + std::to_string(c.count));
        MainMenu& menu = makeMenu(c.count, sharedColors, c.backgroundImage, c.firstName);
        menu.selection = c.selection;
        menu.draw(screen);
        SDL_Surface* expected = expectedFrame(c);
        EXPECT_TRUE(imagesMatch(screen, expected, "main-menu-" + std::to_string(c.count)));
        SDL_FreeSurface(expected);
    }
}

TEST_F(MainMenuTest, VersionColorIsOpaqueAndNeverBlack)
{
    // Whatever the alpha, a colour with red, green and blue all 0 counts as not set and gives the
    // default. Other colours keep their three parts and get full alpha, so F8FC0000 is drawn as
    // F8FC00FF.
    const struct {
        const char* line;
        Uint32 drawn;
    } cases[] = {
        {"", defaultVersionColor},
        {"version_color 000000FF\n", defaultVersionColor},
        {"version_color 00000000\n", defaultVersionColor},
        {"version_color 00000033\n", defaultVersionColor},
        {"version_color F8FC0000\n", 0xF8FC00FF},
        {"version_color 0000F880\n", 0x0000F8FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        makeMenu(1, std::string(sharedColors) + c.line).draw(screen);
        std::set<std::pair<int, int>> inked;
        // Six glyphs of 8 by 8 pixels from 271, 231 fill just this area. With a single scheme the
        // box ends at y 190, so whatever differs from the background here is version text.
        for (int y = 231; y <= 238; ++y) {
            for (int x = 271; x <= 318; ++x) {
                Rgb pixel = pixelAt(x, y);
                if (pixel != screenRgb(backgroundColor)) {
                    EXPECT_EQ(screenRgb(c.drawn), pixel) << "at " << x << ", " << y;
                    inked.insert({x, y});
                }
            }
        }
        // Without this the test would pass when no text was drawn, since the loop would find no
        // pixel to compare.
        EXPECT_GT(inked.size(), 40u);
        EXPECT_EQ(screenRgb(backgroundColor), pixelAt(270, 234));
        EXPECT_EQ(screenRgb(backgroundColor), pixelAt(319, 234));
    }
}

// The version text is drawn in 8-pixel glyphs from a fixed left edge: a longer
// one would be cut off at the screen's right edge.
TEST(MainMenuVersionTest, VersionTextEndsWithinTheScreen)
{
    const int glyphWidth = 8;
    // Six characters from 271, the left edge in the expected frames, end at 271 + 48 = 319; a
    // seventh would give 327 and fail.
    EXPECT_LE(MenuLayout::versionLeft + glyphWidth * static_cast<int>(std::strlen(vaxilVersion)), 320)
        << vaxilVersion;
}

struct MoveCase {
    int count;
    int from;
    int button;
    int to;
};

TEST_F(MainMenuTest, NavigationFollowsTheGridRules)
{
    // The grid has four columns. LEFT and RIGHT wrap within the row, UP and DOWN within the
    // column. A target past the last scheme becomes the last one: with six schemes, DOWN from 3
    // aims at 7 and lands on 5. RIGHT is the exception and goes to that column in the first row:
    // from 5 it aims at 6 and lands on 2. L and R step back and forward through all schemes,
    // wrapping at the ends.
    const MoveCase cases[] = {
        {6, 3, Joy::Right, 0}, {6, 4, Joy::Right, 5}, {6, 5, Joy::Right, 2},
        {6, 4, Joy::Left, 5},  {6, 3, Joy::Down, 5},  {6, 5, Joy::Down, 1},
        {6, 0, Joy::Up, 4},    {6, 2, Joy::Up, 5},    {5, 4, Joy::Right, 1},
        {5, 4, Joy::Left, 4},  {6, 0, Joy::L, 5},     {6, 5, Joy::R, 0},
        {9, 5, Joy::Down, 8},  {9, 8, Joy::Down, 0},  {9, 1, Joy::Up, 8},
        {1, 0, Joy::Right, 0}, {1, 0, Joy::Left, 0},  {1, 0, Joy::Down, 0},
        {1, 0, Joy::Up, 0},    {1, 0, Joy::L, 0},     {1, 0, Joy::R, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " schemes, button " + std::to_string(c.button)
                     + " from " + std::to_string(c.from));
        // A is pressed at the end of each case without a release and would still count as held in
        // the next.
        inputState.held = inputState.acknowledged = 0;
        makeMenu(c.count).selection = c.from;
        // The direction is released before A goes down, so the wake-up for A sees no second
        // button. A then opens the browser, which ends the run.
        EXPECT_EQ(OpenBrowser, runWith({down(c.button), up(c.button), down(Joy::A)}));
        EXPECT_EQ(c.to, menu->selection);
    }
}

TEST_F(MainMenuTest, SelectByNameKeepsTheSelectionWithoutAMatchAndTakesTheFirstOfTwins)
{
    tree = std::make_unique<SchemeTree>();
    for (int i = 0; i < 3; ++i)
        tree->addScheme(schemeDirectory(i), i == 0 ? "name Solo\n" : "name Twin\n");
    catalogue = tree->makeCatalogue();
    MainMenu menu(catalogue.get(), recordingOperations);
    // The catalogue sets the order, so the test looks it up: if the first scheme is not a twin, it
    // is Solo and the twins are at 1 and 2.
    int firstTwin = catalogue->schemes[0]->displayName() == "Twin" ? 0 : 1;
    // With Solo first, index 2 is itself a twin, so the exact name has to move the selection from
    // one match to the earlier one.
    menu.selection = 2;
    menu.selectByName("Twi");
    EXPECT_EQ(2, menu.selection);
    menu.selectByName("Twin");
    EXPECT_EQ(firstTwin, menu.selection);
    EXPECT_EQ("Twin", menu.selectedSchemeName());
}

TEST_F(MainMenuTest, LAndRTogetherLeaveAtOnceWithoutClassicShell)
{
    makeMenu(6).selection = 3;
    FrameScript frames;
    // B would only be taken by the wait after a notice.
    EXPECT_EQ(Leave, runWith({down(Joy::L), down(Joy::R), down(Joy::B)}));
    // One frame at the start and one after L moved the selection from 3 to 2. Leaving draws
    // nothing more, and no notice appears.
    EXPECT_EQ(2, frames.flips());
    // The first wake-up saw L alone.
    EXPECT_EQ(2, menu->selection);
    EXPECT_TRUE(RecordingSystem::calls.empty());
}

// Each item of the system menu, and L + R with a classic shell, calls its one
// operation; a notice (one frame more, dismissed by B) follows install and
// restore either way and a failed switch only.
TEST_F(MainMenuTest, SystemMenuCallsTheOperationOfEachItem)
{
    using Events = std::vector<std::pair<bool, int>>;
    // Pressed and released, one after the other.
    auto taps = [](std::vector<int> buttons) {
        Events events;
        for (int button : buttons) {
            events.push_back(down(button));
            events.push_back(up(button));
        }
        return events;
    };
    auto join = [](Events a, const Events& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // L is still down when SELECT comes, since the warning wants both at once.
    const Events confirm = {down(Joy::L), down(Joy::Select), up(Joy::Select), up(Joy::L)};
    // B dismisses the notice, and the last A opens the selected scheme, which is how the run comes
    // to an end.
    const Events install = join(join(taps({Joy::Start, Joy::Down, Joy::A}), confirm),
                                taps({Joy::B, Joy::A}));
    const Events restore = taps({Joy::Start, Joy::Down, Joy::Down, Joy::A, Joy::B, Joy::A});
    // The second and third menu items depend on the classic shell. Without it they install and
    // exit; with it they switch to the classic shell and restore. The same presses therefore lead
    // to different operations.
    const struct {
        const char* what;
        bool classicPresent;
        bool succeeds;
        Events events;  // after the menu's first frame
        MenuOutcome outcome;
        const char* call;  // null: none
        int frames;
    } cases[] = {
        // Menu, popup per wake-up, warning, notice, menu again.
        {"install", false, true, install, OpenBrowser, "install", 6},
        {"failed install", false, false, install, OpenBrowser, "install", 6},
        {"exit", false, true, taps({Joy::Start, Joy::Down, Joy::Down, Joy::A}), Leave, nullptr, 4},
        {"drop to classic", true, true, taps({Joy::Start, Joy::Down, Joy::A}), Leave, "switch", 3},
        {"failed drop", true, false, taps({Joy::Start, Joy::Down, Joy::A, Joy::B}), Leave,
         "switch", 4},
        {"restore", true, true, restore, OpenBrowser, "restore", 6},
        {"failed restore", true, false, restore, OpenBrowser, "restore", 6},
        {"L + R", true, true, {down(Joy::L), down(Joy::R)}, Leave, "switch", 2},
        {"L + R, failed switch", true, false, {down(Joy::L), down(Joy::R), down(Joy::B)}, Leave,
         "switch", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event left;
        // A run returns as soon as A is pressed and leaves that button's release in the queue,
        // where the next case would find it.
        while (SDL_PollEvent(&left)) {
        }
        inputState.held = inputState.acknowledged = 0;
        RecordingSystem::reset(c.classicPresent, c.succeeds);
        makeMenu(6);
        FrameScript frames;
        EXPECT_EQ(c.outcome, runWith(c.events));
        // Comparing the whole list also shows that the operation was called once and no other with
        // it.
        EXPECT_EQ(c.call ? std::vector<std::string>{c.call} : std::vector<std::string>(),
                  RecordingSystem::calls);
        // Exit takes the menu's frame and three of the popup, 4 in all. Switching sits one item
        // higher and takes 3, and its failure adds the notice as a fourth.
        EXPECT_EQ(c.frames, frames.flips());
    }
}

// A dismissing button that stayed held would make the next wake-up open the
// selected scheme together with the RIGHT pressed then.
TEST_F(MainMenuTest, ButtonThatDismissesTheSyncNoticeIsForgotten)
{
    makeMenu(6).selection = 0;
    // The second A dismisses the notice and is not released. Both taps of RIGHT must still only
    // move, 0 to 1 to 2, until B opens the scheme.
    EXPECT_EQ(OpenBrowser, runWith({down(Joy::Start), down(Joy::A), up(Joy::A), down(Joy::A),
                                    down(Joy::Right), up(Joy::Right), down(Joy::Right),
                                    down(Joy::B)}));
    EXPECT_EQ(2, menu->selection);
}

TEST_F(MainMenuTest, WarningWaitsForLAndSelectTogetherAndAbortsOnOtherButtons)
{
    makeMenu(6).selection = 0;
    FrameScript frames;
    // L released before SELECT does not confirm; X aborts without a notice.
    EXPECT_EQ(OpenBrowser,
              runWith({down(Joy::Start), down(Joy::Down), down(Joy::A), down(Joy::L), up(Joy::L),
                       down(Joy::Select), down(Joy::X), down(Joy::Right), up(Joy::Right),
                       down(Joy::Right), down(Joy::B)}));
    // Two steps RIGHT from 0, so the menu was running again after the abort. START, DOWN, A,
    // SELECT and X are not released in this script, and the result shows that none of them acted
    // on the menu afterwards.
    EXPECT_EQ(2, menu->selection);
    // Menu, popup twice, warning, then the menu after each of its three
    // wake-ups; a confirmation would have added the installation's notice.
    EXPECT_EQ(7, frames.flips());
    EXPECT_TRUE(RecordingSystem::calls.empty());
}

TEST_F(MainMenuTest, EmptyCatalogueNeitherDividesNorOpensAnything)
{
    MainMenu& menu = makeMenu(0);
    // With no columns or rows, a step that wraps by remainder would divide by zero, so the calls
    // below must return before they get that far.
    EXPECT_EQ(0, menu.columns);
    EXPECT_EQ(0, menu.rows);
    menu.selectNext();
    menu.selectPrevious();
    EXPECT_EQ("", menu.selectedSchemeName());
    menu.draw(screen);
    // RIGHT, UP and A have nothing to act on and must not end the run, since A would give
    // OpenBrowser. L and R together still leave.
    EXPECT_EQ(Leave, runWith({down(Joy::Right), down(Joy::Up), down(Joy::A), down(Joy::L),
                              down(Joy::R)}));
}

}  // namespace
