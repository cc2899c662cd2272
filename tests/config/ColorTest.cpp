// Colour text reading, lookups with fallbacks, text colours and the version colour rule.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "config/ResourcePath.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Checks colours from their text form to their use. Tables of inputs drive parseColor and
// versionColor, while ColorMap is filled either directly through addEntry or by reading files. The
// remaining tests cover the path joining that locates such files and the table of known colour
// keys. The path test changes the global schemesDirectory and clears it again.
struct ColorCase {
    const char* text;
    Uint32 expected;
};

// A null key gives an empty table, which stands for a file without that entry.
ColorMap tableOf(const char* key, const char* value)
{
    ColorMap colors;
    if (key)
        colors.addEntry(key, value);
    return colors;
}

}

TEST(ColorTextTest, ReadsLikeTwoDigitHexGroups)
{
    // Up to four groups of at most two hex digits fill red, green, blue and alpha from the top
    // byte down. "12 3" reads 12 and 3, giving 0x12030000. In "01 -1 03 04" the -1 is cut to FF,
    // so it does not spill into red.
    const ColorCase cases[] = {
        { "ff8000aa", 0xFF8000AA },
        { "FfAa0b0C", 0xFFAA0B0C },
        { "ff8000", 0xFF800000 },        // six digits: alpha 0
        { "ff 0 0 ff", 0xFF0000FF },     // blanks separate groups
        { "ff\t80\n00 01", 0xFF800001 },
        { "1122334455667788", 0x11223344 },
        { "12 3", 0x12030000 },          // stops at the end: the rest is 0
        { "12g3", 0x12000000 },          // stops at the first non-digit
        { "  abcdef01  ", 0xABCDEF01 },
        { "00000000", 0 },
        { "zz", 0 },
        { "", 0 },
        { "01 -1 03 04", 0x01FF0304 },   // a signed group keeps to its own channel
    };
    for (const ColorCase& c : cases)
        EXPECT_EQ(parseColor(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ColorMapTest, FallbackWhenAbsentOrZero)
{
    ColorMap colors;
    colors.addEntry("set", "12345678");
    colors.addEntry("zero", "00000000");
    // "red" starts with a non-digit and parses to 0, so get treats it like an absent key.
    colors.addEntry("unreadable", "red");
    colors.addEntry("set", "9abcdef0");
    EXPECT_EQ(colors.get("set", 7), 0x9ABCDEF0u);
    EXPECT_EQ(colors.get("zero", 7), 7u);
    EXPECT_EQ(colors.get("unreadable", 7), 7u);
    EXPECT_EQ(colors.get("absent", 7), 7u);
    EXPECT_EQ(colors.get("Set", 7), 7u);
}

TEST(ColorMapTest, LastOccurrenceWinsWithinAndAcrossFiles)
{
    TempDirectory directory;
    ColorMap colors;
    CaptureStdout capture;
    capture.start();
    colors.read(directory.write("shared.txt", "box_color 11111111\nbox_color 22222222\ntext_color 33333333\n"));
    // The scheme's own file must be read after the shared one, because the later entry replaces
    // the earlier.
    colors.read(directory.write("own.txt", "text_color 44444444\n"));
    capture.stop();
    EXPECT_EQ(colors.get("box_color", 1), 0x22222222u);
    EXPECT_EQ(colors.get("text_color", 1), 0x44444444u);
}

TEST(ColorMapTest, TextColorTakesRedGreenBlueOnly)
{
    const SDL_Color color = textColor(0x123456AB);
    EXPECT_EQ(color.r, 0x12);
    EXPECT_EQ(color.g, 0x34);
    EXPECT_EQ(color.b, 0x56);
    const SDL_Color yellow = textColor(0xFFFF0000);
    EXPECT_EQ(yellow.r, 0xFF);
    EXPECT_EQ(yellow.g, 0xFF);
    EXPECT_EQ(yellow.b, 0x00);
}

TEST(ColorMapTest, VersionColorIsOpaqueAndNeverBlack)
{
    // Alpha is ignored in the input and set to FF in the result. If red, green and blue are all
    // zero, the default 0x9B6242FF is used, so "00000012" falls back but "0000017f" becomes
    // 0x000001FF.
    const struct {
        const char* value;  // null: key absent
        Uint32 expected;
    } cases[] = {
        { 0, 0x9B6242FF },
        { "00000000", 0x9B6242FF },
        { "000000ff", 0x9B6242FF },
        { "00000012", 0x9B6242FF },
        { "ff000000", 0xFF0000FF },
        { "12345600", 0x123456FF },
        { "0000017f", 0x000001FF },
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionColor(tableOf(c.value ? "version_color" : 0, c.value)), c.expected)
            << (c.value ? c.value : "(absent)");
}

TEST(ResourcePathTest, JoinsWithoutNormalising)
{
    schemesDirectory = "/opt/x/vaxilschemes";
    EXPECT_EQ(resourcePath("My Scheme $;'", "colors.txt"), "/opt/x/vaxilschemes/My Scheme $;'/colors.txt");
    EXPECT_EQ(resourcePath("_", "menu.ttf"), "/opt/x/vaxilschemes/_/menu.ttf");
    // One slash is inserted between the parts whatever they contain, so "a/" and "/../b" meet with
    // three slashes.
    EXPECT_EQ(resourcePath("a/", "/../b"), "/opt/x/vaxilschemes/a///../b");
    schemesDirectory.clear();
}

TEST(ColorKeysTest, EveryKeyIsListedOnceAndFound)
{
    std::set<std::string> seen;
    for (unsigned int i = 0; i < colorKeyCount; ++i) {
        EXPECT_TRUE(seen.insert(colorKeys[i].key).second) << colorKeys[i].key;
        EXPECT_EQ(findColorKey(colorKeys[i].key), &colorKeys[i]);
        // Each id equals its position, so an entry can be reached by indexing the table with its
        // id. Inserting a key in the middle means keeping both in step.
        EXPECT_EQ(static_cast<unsigned int>(colorKeys[i].id), i) << colorKeys[i].key;
    }
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(findColorKey("popupmenu_text")->fallback, 0xFFFF0000u);
    EXPECT_FALSE(findColorKey("Box_color"));
}
