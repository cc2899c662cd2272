// The popup menu: its geometry, focus colours and wrap, and the choose and cancel rules.
#include "ui/PopupMenu.h"

#include <string>
#include <vector>

#include <SDL/SDL_gfxPrimitives.h>
#include <gtest/gtest.h>

#include "config/ColorMap.h"
#include "support/FrameScript.h"
#include "support/ScreenFixture.h"
#include "ui/Input.h"

namespace {

struct PopupColors {
    Uint32 text, background, border, itemBackground, itemBorder, focusBackground, focusBorder;
};

// The values follow the field order of PopupColors and repeat the strings in fillColors. A change
// in one place needs the same change in the other.
const PopupColors opaque = {0x12345600, 0x204060FF, 0xE0E0E0FF, 0x406020FF,
                             0x80A0C0FF, 0xC02040FF, 0xF0F080FF};
const PopupColors fallbacks = {0xFFFF0000, 0x000000AA, 0x000000FF, 0x00000044,
                                0x000000FF, 0xFF0000AA, 0xFF0000FF};

void fillColors(ColorMap& colors)
{
    colors.addEntry("popupmenu_text", "12345600");
    colors.addEntry("popupmenu_background", "204060FF");
    colors.addEntry("popupmenu_border", "E0E0E0FF");
    colors.addEntry("popupmenu_item_background", "406020FF");
    colors.addEntry("popupmenu_item_border", "80A0C0FF");
    colors.addEntry("popupmenu_focus_background", "C02040FF");
    colors.addEntry("popupmenu_focus_border", "F0F080FF");
}

// Opaque colours are drawn independently of SDL_gfx; translucent ones need its blending.
void framedBox(SDL_Surface* image, int x1, int y1, int x2, int y2, Uint32 fill, Uint32 border)
{
    // Both alphas have to be FF for the independent drawing. A translucent fill with an opaque
    // border, as in the fallbacks, goes to SDL_gfx as a whole.
    if ((fill & 0xFF) == 0xFF && (border & 0xFF) == 0xFF) {
        fillBox(image, x1, y1, x2, y2, fill);
        outlineBox(image, x1, y1, x2, y2, border);
    } else {
        boxColor(image, x1, y1, x2, y2, fill);
        rectangleColor(image, x1, y1, x2, y2, border);
    }
}

class PopupMenuTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Stripes in both directions make the background differ from place to place, so a saved
        // screen that is put back shifted, or not at all, shows up in the comparison. The
        // horizontal stripes are painted last and cover the vertical ones.
        for (int x = 0; x < 320; x += 8)
            fillBox(screen, x, 0, x + 3, 239, 0x3366CCFF);
        for (int y = 0; y < 240; y += 6)
            fillBox(screen, 0, y, 319, y + 1, 0xCC9933FF);
        // Tests draw over the screen, so the expected pictures start from this copy. It belongs to
        // the fixture and is freed in TearDown.
        frozen = copyOfScreen();
    }
    void TearDown() override
    {
        SDL_FreeSurface(frozen);
        ScreenFixture::TearDown();
    }

    // The popup over the frozen screen, from the box formula and the real label images.
    SDL_Surface* expectedPopup(const std::vector<std::string>& labels, const PopupColors& c,
                               int focus)
    {
        std::vector<SDL_Surface*> images;
        int widest = 0, total = 0;
        for (const std::string& label : labels) {
            images.push_back(TTF_RenderText_Blended(font, label.c_str(), textColor(c.text)));
            if (images.back()) {
                widest = std::max(widest, images.back()->w);
                total += images.back()->h;
            }
        }
        int n = static_cast<int>(labels.size());
        // Each item takes its label's height plus 20 and a gap of 5, and there are 5 more pixels
        // above the first. Two labels 15 high, the wider one 140, give w = 170 and h = 30 + 50 + 5
        // = 85, so the box starts at (75, 77), the half pixel being dropped.
        int w = widest + 30, h = total + 25 * n + 5;
        int x0 = (320 - w) / 2, y0 = (240 - h) / 2;
        SDL_Surface* expected = copyOfScreen(frozen);
        framedBox(expected, x0, y0, x0 + w, y0 + h, c.background, c.border);
        int y = y0 + 5;
        for (int i = 0; i < n; ++i) {
            // An empty label has no image and counts as 0 by 0. Its item is still drawn, as a
            // frame 20 pixels high, and can have the focus.
            int ih = images[i] ? images[i]->h : 0, iw = images[i] ? images[i]->w : 0;
            framedBox(expected, x0 + 5, y, x0 + w - 5, y + ih + 20,
                      i == focus ? c.focusBackground : c.itemBackground,
                      i == focus ? c.focusBorder : c.itemBorder);
            if (images[i]) {
                // The label is centred in the item, which is 10 pixels narrower than the popup. In
                // a popup 170 wide at x0 = 75, a label of 100 starts at 75 + 5 + (160 - 100) / 2 =
                // 110.
                SDL_Rect at = {static_cast<Sint16>(x0 + 5 + (w - 10 - iw) / 2),
                               static_cast<Sint16>(y + 10), 0, 0};
                SDL_BlitSurface(images[i], nullptr, expected, &at);
                SDL_FreeSurface(images[i]);
            }
            y += ih + 25;
        }
        return expected;
    }

    SDL_Surface* frozen = nullptr;
};

TEST_F(PopupMenuTest, TwoLabelExampleGeometry)
{
    ColorMap colors;
    fillColors(colors);
    PopupMenu menu(font, colors);
    const int widths[] = {100, 140};
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* label = SDL_CreateRGBSurface(0, widths[i], 15, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(label, nullptr, SDL_MapRGB(label->format, 0x40, 0xC0, 0x80));
        // The items are put in directly so that the label sizes do not depend on the font. That is
        // why the widest label, the sum of the heights and the saved screen are set by hand below.
        menu.items.push_back(PopupItem{"label", i + 1, label});
    }
    menu.maxItemWidth = 140;
    menu.totalItemHeight = 30;
    menu.savedScreen = copyOfScreen();
    // The screen is blacked after the copy was saved, so the stripes around the popup can only
    // come from savedScreen.
    fillBox(screen, 0, 0, 319, 239, 0);
    menu.draw(screen);

    SDL_Surface* expected = copyOfScreen(frozen);
    fillBox(expected, 75, 77, 245, 162, opaque.background);
    outlineBox(expected, 75, 77, 245, 162, opaque.border);
    fillBox(expected, 80, 82, 240, 117, opaque.focusBackground);
    outlineBox(expected, 80, 82, 240, 117, opaque.focusBorder);
    fillBox(expected, 80, 122, 240, 157, opaque.itemBackground);
    outlineBox(expected, 80, 122, 240, 157, opaque.itemBorder);
    // The labels are 100 and 140 pixels wide and 15 high, and both corners are inclusive: 110 to
    // 209 and 92 to 106 for the first.
    fillBox(expected, 110, 92, 209, 106, 0x40C080FF);
    fillBox(expected, 90, 132, 229, 146, 0x40C080FF);
    EXPECT_TRUE(imagesMatch(screen, expected, "popup_example"));
    SDL_FreeSurface(expected);
}

TEST_F(PopupMenuTest, FocusMovesWithWrapOverTheFrozenScreen)
{
    const std::vector<std::string> labels = {"Sync", "", "Back to the main menu"};
    ColorMap colors;
    fillColors(colors);
    int result;
    // The script is declared outside the block because its captured frames are compared after the
    // menu is gone.
    FrameScript script;
    {
        PopupMenu menu(font, colors);
        for (size_t i = 0; i < labels.size(); ++i)
            menu.addItem(labels[i], static_cast<int>(i) + 7);
        // Input scripted for a frame shows in the next picture: DOWN in frames 0 to 2 moves the
        // focus 0, 1, 2 and back to 0, and UP in frame 3 wraps it to 2. A in frame 4 then returns
        // the third item's value, 2 + 7 = 9, without a sixth flip.
        script.capture(0).tap(0, Joy::Down).capture(1).tap(1, Joy::Down).capture(2);
        script.tap(2, Joy::Down).capture(3).tap(3, Joy::Up).capture(4).press(4, Joy::A);
        fillBox(screen, 0, 0, 319, 239, 0);  // what run freezes is the screen it finds
        SDL_BlitSurface(frozen, nullptr, screen, nullptr);
        result = menu.run();
    }
    EXPECT_EQ(9, result);
    EXPECT_EQ(5, script.flips());
    const int focusOfFrame[] = {0, 1, 2, 0, 2};
    for (int frame = 0; frame < 5; ++frame) {
        SDL_Surface* expected = expectedPopup(labels, opaque, focusOfFrame[frame]);
        EXPECT_TRUE(imagesMatch(script.frame(frame), expected,
                                "popup_focus_frame" + std::to_string(frame)));
        // The menu leaves its last picture on the screen when it closes.
        if (frame == 4)
            EXPECT_TRUE(imagesMatch(screen, expected, "popup_after_run"));
        SDL_FreeSurface(expected);
    }
}

TEST_F(PopupMenuTest, MissingKeysGiveTranslucentBlackRedFocusAndYellowText)
{
    const std::vector<std::string> labels = {"Sync", "Restore classic shell"};
    ColorMap colors;
    PopupMenu menu(font, colors);
    for (size_t i = 0; i < labels.size(); ++i)
        menu.addItem(labels[i], static_cast<int>(i) + 1);
    // draw is called without run here, so the focus and the saved screen have to be set first.
    menu.itemIndex = 1;
    menu.savedScreen = copyOfScreen();
    menu.draw(screen);
    SDL_Surface* expected = expectedPopup(labels, fallbacks, 1);
    EXPECT_TRUE(imagesMatch(screen, expected, "popup_fallbacks"));
    SDL_FreeSurface(expected);
}

struct Press {
    int button;
    bool hold;  // stays down; otherwise pressed and released in the same frame
};

// Items carry the values 1 to items, which leaves 0 to mean that the menu was cancelled.
struct Rule {
    const char* name;
    int items;
    std::vector<Press> presses;  // one per frame
    int result;
};

// L has to be held in the cancelling pair, because it must still be down when R arrives one frame
// later. In the last rule DOWN stays down over three frames but moves the focus just once, to item
// 2; the LEFT between only lets a frame pass.
const Rule rules[] = {
    {"X cancels", 3, {{Joy::Down, false}, {Joy::X, false}}, 0},
    {"Y cancels", 3, {{Joy::Y, false}}, 0},
    {"START cancels", 3, {{Joy::Start, false}}, 0},
    {"L and R together cancel", 3, {{Joy::L, true}, {Joy::R, true}}, 0},
    {"L, R, L alone do nothing", 3,
     {{Joy::L, false}, {Joy::R, false}, {Joy::Left, false}, {Joy::Right, false}, {Joy::A, false}}, 1},
    {"A chooses the first", 3, {{Joy::A, false}}, 1},
    {"B chooses the second", 3, {{Joy::Down, false}, {Joy::B, false}}, 2},
    {"CLICK chooses the last after UP", 3, {{Joy::Up, false}, {Joy::Click, false}}, 3},
    {"DOWN on the last wraps", 3,
     {{Joy::Down, false}, {Joy::Down, false}, {Joy::Down, false}, {Joy::A, false}}, 1},
    {"one item keeps the focus", 1, {{Joy::Down, false}, {Joy::Up, false}, {Joy::A, false}}, 1},
    {"held DOWN moves once", 3, {{Joy::Down, true}, {Joy::Left, false}, {Joy::A, false}}, 2},
};

TEST_F(PopupMenuTest, ChooseAndCancelRules)
{
    ColorMap colors;
    for (const Rule& rule : rules) {
        // The input state is shared by all rules, and a button held in one of them would still
        // count as down in the next.
        inputState.held = 0;
        inputState.acknowledged = 0;
        PopupMenu menu(font, colors);
        for (int i = 1; i <= rule.items; ++i)
            menu.addItem("item " + std::to_string(i), i);
        FrameScript script;
        for (size_t frame = 0; frame < rule.presses.size(); ++frame) {
            script.press(static_cast<int>(frame), rule.presses[frame].button);
            if (!rule.presses[frame].hold)
                script.release(static_cast<int>(frame), rule.presses[frame].button);
        }
        EXPECT_EQ(rule.result, menu.run()) << rule.name;
        // One flip per press shows that the menu closed on the last press and not on an earlier
        // one.
        EXPECT_EQ(static_cast<int>(rule.presses.size()), script.flips()) << rule.name;
        // The button that closed the menu is forgotten, not merely acknowledged.
        Uint32 closing = buttonBit(rule.presses.back().button);
        // For a held button, such as the R that completes the pair, no release was scripted, so
        // the menu itself has to clear the bit.
        EXPECT_EQ(0u, inputState.held & closing) << rule.name;
        SDL_Event event;
        // The release scripted together with the closing press may still be queued. It is dropped
        // here so that it cannot reach the next rule's menu.
        while (SDL_PollEvent(&event)) {
        }
    }
}

TEST_F(PopupMenuTest, EveryConstructionReportsTheFocus)
{
    ColorMap colors;
    ::testing::internal::CaptureStdout();
    {
        PopupMenu first(font, colors);
        first.addItem("Sync", 1);
        // The second menu is built after an item was added to the first, and each construction has
        // to print its own line. Both are destroyed before the output is read, so anything printed
        // on destruction would fail the test too.
        PopupMenu second(font, colors);
    }
    // Text still in the stdio buffer has to be written out before the capture is read.
    fflush(stdout);
    EXPECT_EQ("ItemIndex is now 0\nItemIndex is now 0\n", ::testing::internal::GetCapturedStdout());
}

}
