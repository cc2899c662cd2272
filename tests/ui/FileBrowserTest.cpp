// File browser: rows, icons, focus colour, markers and scrolling pixel by
// pixel; the frame-by-frame auto-repeat; page moves and jumps by initial; its
// buttons and the out-of-range focus.
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/SchemeCatalogue.h"
#include "support/CaptureStdout.h"
#include "support/FrameScript.h"
#include "support/SchemeTree.h"
#include "support/ScreenFixture.h"
#include "ui/FileBrowser.h"
#include "ui/Input.h"

namespace {

// The same values as in sharedColors below. The expected frames are painted from these constants
// and the browser reads the text, so a change to one needs the same change in the other.
const Uint32 backgroundColor = 0x204080FF;
const SDL_Color nameColor = {0xF0, 0xE0, 0xD0, 0};
const SDL_Color focusColor = {0xF8, 0xFC, 0x00, 0};

const char sharedColors[] =
    "background_color 204080FF\n"
    "filelist_text F0E0D0FF\n"
    "filelist_focus F8FC00FF\n";

// A picture of one plain colour, given as RRGGBBAA. Width and height differ in each one below, so
// swapped sides or wrong centring would show in the comparison.
struct IconSpec {
    int width, height;
    Uint32 color;
};
const IconSpec fileIcon = {20, 16, 0x00FC00FF};
const IconSpec ownIcon = {24, 20, 0x0000F8FF};
const IconSpec upArrow = {12, 10, 0xF800F8FF};
const IconSpec downArrow = {14, 8, 0x00FCF8FF};

// The longest name drawn in full, and one a character longer. The second is shown as its first 27
// characters and three dots, which is 30 again.
const std::string name30 = "abcdefghijklmnopqrstuvwxyz.gpe";
const std::string name31 = "abcdefghijklmnopqrstuvwxyz0.gpe";

// What one row shows: its text and its icon (null for none).
struct Row {
    // The text as drawn, already shortened where the file's name is too long.
    std::string text;
    const IconSpec* icon;
};

// The expected scroll offsets keep the focused row between 0 and 97 pixels below the list's top,
// so the offset is held between 34 * focus - 97 and 34 * focus, and not below 0. The up marker
// shows when the offset is above 0, the down marker while it is below 34 * (count - 1) - 97. For
// ten files that limit is 209.
struct View {
    int focus;         // -1: no row carries the focus colour
    int scrollOffset;  // from the scroll rule's worked values
    bool upMarker;
    bool downMarker;
};

class FileBrowserTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Lays down just the shared files and one scheme. Each test adds its own card files and
        // then calls openBrowser.
        tree.writeFile("vaxilschemes/_/colors.txt", sharedColors);
        writeIcon("vaxilschemes/_/defaultfileicon.png", fileIcon);
        writeIcon("vaxilschemes/_/defaultuparrow.png", upArrow);
        writeIcon("vaxilschemes/_/defaultdownarrow.png", downArrow);
        tree.addScheme("games", "name Games\nextension .gpe\n");
    }

    void TearDown() override
    {
        // The browser was given a plain pointer to the catalogue, so it goes first.
        browser.reset();
        catalogue.reset();
        ScreenFixture::TearDown();
    }

    void writeIcon(const std::string& relative, const IconSpec& icon)
    {
        tree.writeImage(relative, icon.width, icon.height, icon.color);
    }

    // file0.gpe, file1.gpe, ... on the card (file00.gpe, ... from eleven on, so
    // that the list's byte order is the numbers' order), all with the shared file icon.
    std::vector<Row> numberedFiles(int count)
    {
        std::vector<Row> rows;
        // The width of the highest number, count - 1: ten files end at 9 and need one digit,
        // eleven end at 10 and need two, so file 3 is then named file03.gpe.
        size_t digits = std::to_string(count - 1).size();
        for (int i = 0; i < count; ++i) {
            std::string number = std::to_string(i);
            std::string name = "file" + std::string(digits - number.size(), '0') + number + ".gpe";
            tree.writeFile("card/" + name, "");
            rows.push_back({name, &fileIcon});
        }
        return rows;
    }

    // Files of these names on the card, given in the list's order.
    void filesNamed(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            tree.writeFile("card/" + name, "");
    }

    // Holds one button from frame 0 for holdFrames frames, then leaves with X.
    int focusAfterHolding(FileBrowser& files, int button, int holdFrames)
    {
        // A run ends with X pressed and not released, so the input state is cleared to keep one
        // case's buttons out of the next.
        inputState.held = inputState.acknowledged = 0;
        FrameScript script;
        // The release at holdFrames leaves the button down for frames 0 to holdFrames - 1. X comes
        // one frame later, so it cannot cut off a step that belongs to the hold.
        script.press(0, button).release(holdFrames, button).press(holdFrames + 1, Joy::X);
        EXPECT_EQ(BackToMenu, files.run().code);
        return files.focus;
    }

    // A 30- and a 31-character name, one with its own picture and one whose
    // picture cannot be loaded, and a plain file.
    std::vector<Row> namedFiles()
    {
        tree.writeFile("card/" + name30, "");
        // A picture belongs to a file by sharing its name up to the extension. The .png files are
        // not rows themselves, since the scheme lists .gpe.
        writeIcon("card/abcdefghijklmnopqrstuvwxyz.png", ownIcon);
        tree.writeFile("card/" + name31, "");
        tree.writeFile("card/abcdefghijklmnopqrstuvwxyz0.png", "not a picture");
        tree.writeFile("card/zeta.gpe", "");
        // A picture that exists but fails to load leaves the row with no icon, while a file with
        // no picture at all gets the shared file icon.
        return {{name30, &ownIcon}, {"abcdefghijklmnopqrstuvwxyz0...", nullptr},
                {"zeta.gpe", &fileIcon}};
    }

    FileBrowser& openBrowser()
    {
        // Builds a new catalogue and browser from the tree as it is now, so files must be written
        // before this call. The returned reference is good until the next openBrowser or a reset
        // of the browser.
        catalogue = tree.makeCatalogue();
        browser = std::make_unique<FileBrowser>(catalogue.get(), catalogue->schemes.at(0));
        return *browser;
    }

    // Paints what the screen should show from plain boxes and text, without the browser's own
    // drawing code. The caller frees the surface.
    SDL_Surface* expectedFrame(const std::vector<Row>& rows, const View& view)
    {
        // The copy gives the expected picture the screen's size and pixel format; its content is
        // covered at once by the background fill.
        SDL_Surface* expected = copyOfScreen();
        fillBox(expected, 0, 0, 319, 239, backgroundColor);
        SDL_Rect listArea = {10, 70, 300, 165};
        // Rows scrolled partly out of the list must be cut at its edges. At offset 39, row 1
        // starts at 70 + 34 - 39 = 65, so its top five lines fall above the area and are dropped.
        SDL_SetClipRect(expected, &listArea);
        // At most four rows are drawn from the first one even partly in view. At offset 39 these
        // are rows 1 to 4; row 5 would start at 201, still inside the list area, and is left out.
        int first = view.scrollOffset / 34;
        for (int i = first; i < first + 4 && i < static_cast<int>(rows.size()); ++i)
            drawRow(expected, rows[i], 70 + 34 * i - view.scrollOffset, i == view.focus);
        // The markers are painted after the rows and so lie on top of them. Both end at x = 300:
        // the up marker starts at 288, 80 down, and the down marker at 286, 217 down, so that its
        // bottom meets 225.
        if (view.upMarker)
            drawIcon(expected, upArrow, 300 - upArrow.width, 80);
        if (view.downMarker)
            drawIcon(expected, downArrow, 300 - downArrow.width, 225 - downArrow.height);
        SDL_SetClipRect(expected, nullptr);
        return expected;
    }

    void drawRow(SDL_Surface* expected, const Row& row, int top, bool focused)
    {
        // Icons are centred in a 32 by 32 box that starts at x = 30. The 20 by 16 file icon lands
        // 6 pixels in and 8 pixels down.
        if (row.icon)
            drawIcon(expected, *row.icon, 30 + (32 - row.icon->width) / 2,
                     top + (32 - row.icon->height) / 2);
        SDL_Surface* text =
            TTF_RenderText_Blended(font, row.text.c_str(), focused ? focusColor : nameColor);
        ASSERT_TRUE(text != nullptr);
        // The text starts at x = 70 and is centred on the same 32 pixels of height as the icon.
        // Its width is not limited here; the clip set in expectedFrame cuts it at the list's right
        // edge.
        SDL_Rect at = {70, static_cast<Sint16>(top + (32 - text->h) / 2), 0, 0};
        SDL_BlitSurface(text, nullptr, expected, &at);
        SDL_FreeSurface(text);
    }

    static void drawIcon(SDL_Surface* expected, const IconSpec& icon, int x, int y)
    {
        SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y),
                         static_cast<Uint16>(icon.width), static_cast<Uint16>(icon.height)};
        // The fill respects the surface's clip rectangle, so an icon in a half-scrolled row is cut
        // like a blitted image. The lowest colour byte, alpha, is dropped.
        SDL_FillRect(expected, &rect,
                     SDL_MapRGB(expected->format, icon.color >> 24, icon.color >> 16 & 0xFF,
                                icon.color >> 8 & 0xFF));
    }

    ::testing::AssertionResult showsView(SDL_Surface* frame, const std::vector<Row>& rows,
                                         const View& view, const std::string& name)
    {
        SDL_Surface* expected = expectedFrame(rows, view);
        ::testing::AssertionResult result = imagesMatch(frame, expected, name);
        SDL_FreeSurface(expected);
        return result;
    }

    // Members are destroyed in reverse order, so the browser goes before the catalogue and the
    // catalogue before the tree, even without TearDown.
    SchemeTree tree;
    std::unique_ptr<SchemeCatalogue> catalogue;
    std::unique_ptr<FileBrowser> browser;
};

TEST_F(FileBrowserTest, NamesIconsAndFocusOfThreeFiles)
{
    std::vector<Row> rows = namedFiles();
    FileBrowser& files = openBrowser();
    // The focused row is the one with a shortened name and no icon, so the focus colour and both
    // of those cases meet in one row.
    files.setFocus(1);
    files.draw(screen);
    EXPECT_EQ(0, files.scrollOffset);
    EXPECT_TRUE(showsView(screen, rows, {1, 0, false, false}, "browser-three"));
}

TEST_F(FileBrowserTest, PictureThatFailsToLoadIsTriedAgainEachFrame)
{
    namedFiles();
    FileBrowser& files = openBrowser();
    CaptureStdout output;
    // Capture starts after the browser is open, so the log holds what the two draws print and
    // nothing from building the catalogue.
    output.start();
    files.draw(screen);
    files.draw(screen);
    std::string log = output.stop();
    auto count = [&log](const std::string& text) {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    // The common start of both pictures' messages. Adding "0.png" names the broken one, expected
    // once per draw, and adding ".png" the good one, expected once because it is kept after
    // loading.
    std::string loading = "Loading image " + tree.card + "/abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(2, count(loading + "0.png... not found.\n"));
    EXPECT_EQ(1, count(loading + ".png... ok.\n"));
}

TEST_F(FileBrowserTest, DownMarkerOfFourFilesShowsUntilTheFourthRowIsFocused)
{
    std::vector<Row> rows = numberedFiles(4);
    FileBrowser& files = openBrowser();
    const struct {
        int focus;
        // Focus 3 needs an offset of 34 * 3 - 97 = 5, which brings up the up marker and reaches
        // the limit where the down marker goes. The last case returns to 0 on the same browser to
        // see both change back.
        View view;
    } cases[] = {{0, {0, 0, false, true}}, {2, {2, 0, false, true}}, {3, {3, 5, true, false}},
                 {0, {0, 0, false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("focus " + std::to_string(c.focus));
        files.setFocus(c.focus);
        files.draw(screen);
        EXPECT_EQ(c.view.scrollOffset, files.scrollOffset);
        EXPECT_TRUE(showsView(screen, rows, c.view, "browser-four-" + std::to_string(c.focus)));
    }
}

TEST_F(FileBrowserTest, TenFilesScrollAsDownIsPressedRepeatedly)
{
    std::vector<Row> rows = numberedFiles(10);
    FileBrowser& files = openBrowser();
    FrameScript script;
    // Each press lasts one frame, too short to repeat, and its effect is captured on the frame
    // after it: presses at 0, 2, 4, 6 are seen in frames 1, 3, 5, 7.
    for (int frame = 0; frame < 8; frame += 2)
        script.press(frame, Joy::Down).release(frame + 1, Joy::Down).capture(frame + 1);
    script.press(8, Joy::X);
    EXPECT_EQ(BackToMenu, files.run().code);
    const View views[] = {{1, 0, false, true}, {2, 0, false, true}, {3, 5, true, true},
                          {4, 39, true, true}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("step " + std::to_string(k + 1));
        EXPECT_TRUE(showsView(script.frame(2 * k + 1), rows, views[k],
                              "browser-ten-step" + std::to_string(k + 1)));
    }
    EXPECT_EQ(4, files.focus);
}

TEST_F(FileBrowserTest, UpFromTheFirstOfTenFilesWrapsToTheLast)
{
    std::vector<Row> rows = numberedFiles(10);
    FileBrowser& files = openBrowser();
    FrameScript script;
    script.press(0, Joy::Up).release(1, Joy::Up).capture(1).press(2, Joy::X);
    EXPECT_EQ(BackToMenu, files.run().code);
    EXPECT_EQ(9, files.focus);
    // The last row's offset is 34 * 9 - 97 = 209, the furthest this list scrolls, so the down
    // marker is gone.
    EXPECT_EQ(209, files.scrollOffset);
    EXPECT_TRUE(showsView(script.frame(1), rows, {9, 209, true, false}, "browser-ten-wrap"));
}

// Held from frame 0 until released at frame k: a step at the press, none on
// the next frame, one on each later frame; each frame held sleeps 10 ms. A step
// of LEFT or RIGHT is a page of four rows, stopping at the ends.
TEST_F(FileBrowserTest, AutoRepeatSkipsOneFrameThenStepsEveryFrame)
{
    numberedFiles(30);
    const struct {
        int button;
        int from;
        int releaseFrame;
        int focus;
    } cases[] = {{Joy::Down, 0, 1, 1},   {Joy::Down, 0, 2, 1},   {Joy::Down, 0, 3, 2},
                 {Joy::Down, 0, 6, 5},   {Joy::Right, 0, 1, 4},  {Joy::Right, 0, 2, 4},
                 {Joy::Right, 0, 3, 8},  {Joy::Right, 0, 6, 20}, {Joy::Right, 0, 12, 29},
                 {Joy::Left, 29, 3, 21}, {Joy::Left, 29, 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " released at frame " +
                     std::to_string(c.releaseFrame));
        FileBrowser& files = openBrowser();
        files.setFocus(c.from);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.focus, focusAfterHolding(files, c.button, c.releaseFrame));
        auto elapsed = std::chrono::steady_clock::now() - start;
        // Just a lower bound is checked, because a busy machine may take longer but must not take
        // less.
        EXPECT_GE(elapsed, std::chrono::milliseconds(10 * c.releaseFrame));
    }
}

// LEFT and RIGHT held first (their pages cancel out) leave DOWN its own pause:
// it steps at its press, not on the next frame, so A starts the 12th file.
TEST_F(FileBrowserTest, PagesHeldBeforeDownLeaveItsPauseAlone)
{
    numberedFiles(31);
    FileBrowser& files = openBrowser();
    files.setFocus(10);
    FrameScript script;
    script.press(0, Joy::Left).press(0, Joy::Right).release(2, Joy::Left).release(2, Joy::Right);
    // DOWN is pressed on the frame that releases the pages, with the focus back at 10. It moves to
    // 11 at once, pauses on frame 3 and is released on frame 4, where A picks file11.gpe.
    script.press(2, Joy::Down).release(4, Joy::Down).press(4, Joy::A);
    BrowserResult result = files.run();
    EXPECT_EQ(Launch, result.code);
    EXPECT_EQ("file11.gpe", result.entry.name);
}

// UP or DOWN pressed while LEFT and RIGHT are already held reaches, frame by
// frame, the focus it reaches alone.
TEST_F(FileBrowserTest, StepRepeatIsTheSameWithPagesHeld)
{
    numberedFiles(31);
    for (int button : {Joy::Up, Joy::Down}) {
        for (int holdFrames = 1; holdFrames <= 6; ++holdFrames) {
            int reached[2];
            for (int pages = 0; pages < 2; ++pages) {
                SCOPED_TRACE("button " + std::to_string(button) + " held " +
                             std::to_string(holdFrames) + " frames, pages held " +
                             std::to_string(pages));
                FileBrowser& files = openBrowser();
                // The middle of 31 files leaves room for a page either way and for the five steps
                // of the longest hold, so neither an end nor a wrap can hide a difference.
                files.setFocus(15);
                inputState.held = inputState.acknowledged = 0;
                FrameScript script;
                if (pages)
                    script.press(0, Joy::Left).press(0, Joy::Right);
                // The press is at frame 2 in both runs, so whether LEFT and RIGHT are held is the
                // one thing that differs.
                script.press(2, button).release(2 + holdFrames, button);
                script.press(3 + holdFrames, Joy::X);
                EXPECT_EQ(BackToMenu, files.run().code);
                reached[pages] = files.focus;
            }
            EXPECT_EQ(reached[0], reached[1]) << "button " << button << ", " << holdFrames
                                              << " frames";
        }
    }
}

// Each press pages four rows and stops at the last and the first entry; the
// view follows the scroll rule as for UP and DOWN.
TEST_F(FileBrowserTest, PageMovesOfTenFilesScrollByTheRule)
{
    std::vector<Row> rows = numberedFiles(10);
    FileBrowser& files = openBrowser();
    const struct {
        int button;
        // Moving down puts the focused row 97 pixels below the list's top, moving up puts it at
        // the top: focus 8 gives 272 - 97 = 175, while going back to 5 gives 34 * 5 = 170. The
        // repeated last and first views are presses that must change nothing.
        View view;
    } presses[] = {{Joy::Right, {4, 39, true, true}},  {Joy::Right, {8, 175, true, true}},
                   {Joy::Right, {9, 209, true, false}}, {Joy::Right, {9, 209, true, false}},
                   {Joy::Left, {5, 170, true, true}},   {Joy::Left, {1, 34, true, true}},
                   {Joy::Left, {0, 0, false, true}},    {Joy::Left, {0, 0, false, true}}};
    const int count = sizeof presses / sizeof presses[0];
    FrameScript script;
    for (int k = 0; k < count; ++k)
        script.press(2 * k, presses[k].button).release(2 * k + 1, presses[k].button).capture(2 * k + 1);
    script.press(2 * count, Joy::X);
    EXPECT_EQ(BackToMenu, files.run().code);
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE("press " + std::to_string(k + 1));
        EXPECT_TRUE(showsView(script.frame(2 * k + 1), rows, presses[k].view,
                              "browser-page-press" + std::to_string(k + 1)));
    }
}

// RIGHT held: the frame after the press shows no step, each later one a page,
// and the last entry holds the focus without wrapping.
TEST_F(FileBrowserTest, HeldRightPagesFrameByFrameAndStopsOnTheLast)
{
    std::vector<Row> rows = numberedFiles(30);
    FileBrowser& files = openBrowser();
    const View frames[] = {{4, 39, true, true},    {4, 39, true, true},    {8, 175, true, true},
                           {12, 311, true, true},  {16, 447, true, true},  {20, 583, true, true},
                           {24, 719, true, true},  {28, 855, true, true},  {29, 889, true, false},
                           {29, 889, true, false}};
    const int count = sizeof frames / sizeof frames[0];
    FrameScript script;
    // RIGHT stays down through frame 9, two frames longer than it takes to reach the last entry,
    // so the final captures show that the focus stays there.
    script.press(0, Joy::Right).release(count, Joy::Right).press(count + 1, Joy::X);
    for (int k = 1; k <= count; ++k)
        script.capture(k);
    EXPECT_EQ(BackToMenu, files.run().code);
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_TRUE(showsView(script.frame(k), rows, frames[k - 1],
                              "browser-held-right-frame" + std::to_string(k)));
    }
}

// SELECT goes to the next entry with another first byte (case and bytes above
// 127 count as bytes), from the last run to the first entry; held, it jumps once.
// LEFT and RIGHT page; from beyond the end they go to the first and the last.
TEST_F(FileBrowserTest, OnePressFromAFocusReachesTheNextInitialOrPage)
{
    // Given in byte order, which the indices below rely on: capital A, small a, then the bytes
    // above 127. The literal is split after \xa9 because the c of "clair" would otherwise be read
    // as part of the hex escape.
    const std::vector<std::string> names = {"Apple.gpe",  "apple.gpe",  "apricot.gpe",
                                            "banana.gpe", "cherry.gpe", "coconut.gpe",
                                            "\xc3\xa9" "clair.gpe", "\xc3\xa9t\xc3\xa9.gpe"};
    filesNamed(names);
    // In the SELECT case with a hold of 4, the focus goes from 1 to 3 and not on to 4. Index 8 is
    // one past the end, and INT_MAX would overflow if a step were simply added to it.
    const struct {
        int button;
        int from;
        int holdFrames;
        int focus;
    } cases[] = {
        {Joy::Select, 0, 1, 1},  {Joy::Select, 1, 1, 3},  {Joy::Select, 2, 1, 3},
        {Joy::Select, 3, 1, 4},  {Joy::Select, 4, 1, 6},  {Joy::Select, 5, 1, 6},
        {Joy::Select, 6, 1, 0},  {Joy::Select, 7, 1, 0},  {Joy::Select, 1, 4, 3},
        {Joy::Select, 8, 1, 0},  {Joy::Select, INT_MAX, 1, 0},
        {Joy::Right, 0, 1, 4},   {Joy::Right, 5, 1, 7},   {Joy::Left, 3, 1, 0},
        {Joy::Left, 7, 1, 3},    {Joy::Right, 8, 1, 7},   {Joy::Right, INT_MAX, 1, 7},
        {Joy::Left, 8, 1, 0},    {Joy::Left, INT_MAX, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " from " + std::to_string(c.from) +
                     " held " + std::to_string(c.holdFrames));
        FileBrowser& files = openBrowser();
        // Confirms the list's order before the indices are used, so a sorting change fails here
        // and not as a puzzling focus.
        ASSERT_EQ(names.size(), files.files.size());
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_EQ(names[i], files.files[i].name);
        files.setFocus(c.from);
        EXPECT_EQ(c.focus, focusAfterHolding(files, c.button, c.holdFrames));
    }
}

TEST_F(FileBrowserTest, SelectOnASingleInitialGoesToTheFirstEntry)
{
    filesNamed({"a1.gpe", "a2.gpe", "a3.gpe"});
    FileBrowser& files = openBrowser();
    files.setFocus(1);
    // With no other first byte to find, the search runs off the end and goes to the first entry,
    // from 1 to 0, and does not stay where it was.
    EXPECT_EQ(0, focusAfterHolding(files, Joy::Select, 1));
}

TEST_F(FileBrowserTest, ButtonsThatLeaveAreAcknowledged)
{
    numberedFiles(3);
    const struct {
        int button;
        int code;
    } cases[] = {{Joy::L, PreviousScheme}, {Joy::R, NextScheme}, {Joy::X, BackToMenu},
                 {Joy::Y, BackToMenu}};
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        FileBrowser& files = openBrowser();
        inputState.held = inputState.acknowledged = 0;
        FrameScript script;
        script.press(0, c.button);
        BrowserResult result = files.run();
        EXPECT_EQ(c.code, result.code);
        EXPECT_EQ("", result.entry.path);
        // The script does not release the button, so it is still held here. It must not count as
        // pressed, or the next screen would act on it too.
        EXPECT_EQ(0u, pressedButtons());
    }
}

TEST_F(FileBrowserTest, RPressedWhileAnAcknowledgedLIsHeldForgetsBoth)
{
    numberedFiles(3);
    FileBrowser& files = openBrowser();
    // L starts as held and already acknowledged, as after a switch of scheme with the button kept
    // down. R alone gives NextScheme; with L down the result is BackToMenu, and both are cleared
    // from held.
    inputState.held = inputState.acknowledged = L;
    FrameScript script;
    script.press(0, Joy::R);
    EXPECT_EQ(BackToMenu, files.run().code);
    EXPECT_EQ(0u, inputState.held & (L | R));
}

TEST_F(FileBrowserTest, AStartsTheFocusedFile)
{
    numberedFiles(3);
    FileBrowser& files = openBrowser();
    files.setFocus(2);
    FrameScript script;
    script.press(0, Joy::A);
    BrowserResult result = files.run();
    EXPECT_EQ(Launch, result.code);
    EXPECT_EQ(tree.card + "/file2.gpe", result.entry.path);
    EXPECT_EQ("file2.gpe", result.entry.name);
    EXPECT_EQ(2, files.focus);
}

// Resumed straight into the browser, nothing has opened the popup font or read
// the shared colours yet: the first notice opens the font, then reads the colours.
TEST_F(FileBrowserTest, FirstNoticeOpensThePopupFontBeforeReadingTheSharedColors)
{
    // Two ways to a first notice: starting a file with A, and opening the browser's menu with
    // START, where the two X presses then leave the menu and the browser.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> presses;  // frame, button
    } cases[] = {
        {"Starting", {{0, Joy::A}}},
        {"BrowserMenu", {{0, Joy::Start}, {1, Joy::X}, {2, Joy::X}}},
    };
    numberedFiles(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own catalogue, since fonts and colours loaded by the previous case
        // would leave nothing to log.
        browser.reset();
        catalogue.reset();
        inputState = {0, 0};
        FileBrowser& files = openBrowser();
        // This draw comes before the capture starts, so its own reading of colors.txt cannot be
        // mistaken for the notice's.
        files.draw(screen);  // the scheme's own table, read from the same shared file
        FrameScript script;
        for (const auto& press : c.presses)
            script.press(press.first, press.second);
        CaptureStdout output;
        output.start();
        files.run();
        const std::string log = output.stop();
        // Both searches give positions in the log, so comparing them compares the order in which
        // the two files were read. The ASSERTs come first because npos is not a position.
        const size_t font = log.find("Loading font " + tree.schemes + "/_/popup.ttf... ok.\n");
        const size_t colors = log.find("Reading dictionary " + tree.schemes + "/_/colors.txt... ok.\n");
        ASSERT_NE(std::string::npos, font) << log;
        ASSERT_NE(std::string::npos, colors) << log;
        EXPECT_LT(font, colors) << log;
    }
}

// The button that dismisses the notice is still down when the browser polls
// again; it must not start the focused file.
TEST_F(FileBrowserTest, SyncFromTheBrowserMenuThenAStartsNothing)
{
    numberedFiles(3);
    FileBrowser& files = openBrowser();
    FrameScript script;
    // START opens the menu and A takes its first item. The second A, pressed on the frame that
    // releases the first, closes the notice and is still down when the browser is back; a result
    // of Launch would mean it was taken again.
    script.press(0, Joy::Start).press(1, Joy::A).release(2, Joy::A).press(2, Joy::A);
    script.press(6, Joy::X);
    EXPECT_EQ(BackToMenu, files.run().code);
}

TEST_F(FileBrowserTest, ReturnToMainMenuFromTheBrowserMenu)
{
    numberedFiles(3);
    FileBrowser& files = openBrowser();
    FrameScript script;
    // DOWN moves to the menu's second item and A takes it. No X is pressed, so BackToMenu must
    // come from the item itself.
    script.press(0, Joy::Start).press(1, Joy::Down).press(2, Joy::A);
    EXPECT_EQ(BackToMenu, files.run().code);
}

TEST_F(FileBrowserTest, EmptyListIgnoresEveryMoveAndA)
{
    FileBrowser& files = openBrowser();
    ASSERT_TRUE(files.files.empty());
    FrameScript script;
    int frame = 0;
    for (int button : {Joy::Up, Joy::Down, Joy::Left, Joy::Right, Joy::Select, Joy::A}) {
        // Three frames held is long enough for the first repeat after the pause, so both the press
        // and the repeat meet the empty list. The buttons take four frames each, which puts X at
        // frame 24.
        script.press(frame, button).release(frame + 3, button);
        frame += 4;
    }
    script.capture(frame).press(frame, Joy::X);
    EXPECT_EQ(BackToMenu, files.run().code);
    EXPECT_EQ(0, files.focus);
    EXPECT_EQ(0, files.scrollOffset);
    EXPECT_TRUE(showsView(script.frame(frame), {}, {-1, 0, false, false}, "browser-empty"));
}

// A saved index the list no longer has: no row focused, A does nothing, and
// UP brings the focus back by the wrap rule.
TEST_F(FileBrowserTest, FocusOutsideTheListShowsNoFocusUntilUp)
{
    std::vector<Row> rows = numberedFiles(10);
    const struct {
        int index;
        View view;
        int afterUp;
    } cases[] = {
        {11, {-1, 277, true, false}, 0},
        {-1, {-1, 243, true, false}, 9},
        {INT_MAX, {-1, 34 * 10, true, false}, 6},  // any offset from 340 on shows no row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        FileBrowser& files = openBrowser();
        inputState.held = inputState.acknowledged = 0;
        files.setFocus(c.index);
        // Multiplying INT_MAX by the row height overflows an int and could come out negative, so
        // the sign is checked apart from the picture.
        EXPECT_GE(files.scrollOffset, 0);
        FrameScript script;
        // A is pressed while no row has the focus and must not end the run. UP follows one frame
        // later, and frame 0 is captured to show the view before the focus returns.
        script.capture(0).press(0, Joy::A).release(1, Joy::A).press(1, Joy::Up);
        script.release(2, Joy::Up).press(3, Joy::X);
        EXPECT_EQ(BackToMenu, files.run().code);
        EXPECT_TRUE(showsView(script.frame(0), rows, c.view,
                              "browser-outside-" + std::to_string(c.index)));
        EXPECT_EQ(c.afterUp, files.focus);
    }
}

TEST_F(FileBrowserTest, PicturesLoadedByTheBrowserAreFreedWithIt)
{
    namedFiles();
    FileBrowser& files = openBrowser();
    files.draw(screen);
    SDL_Surface* picture = files.files.at(0).icon;
    ASSERT_TRUE(picture != nullptr);
    // The extra reference keeps the surface readable after the browser is gone. A count of 1 then
    // proves that the browser gave up its own; the last reference is freed at the end of the test.
    ++picture->refcount;
    browser.reset();
    EXPECT_EQ(1, picture->refcount);
    SDL_FreeSurface(picture);
}

}  // namespace
