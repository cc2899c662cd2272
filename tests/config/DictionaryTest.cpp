// The dictionary line rules, the reader's messages and StringMap's occurrence rule.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BlockingGuard.h"
#include "config/Dictionary.h"
#include "config/StringMap.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Checks the dictionary reader from file bytes to stored entries. Dictionary::read hands each
// accepted line to the virtual addEntry, so RecordingDictionary can show what was delivered,
// repeats included, before StringMap applies its rule that the first occurrence wins. Reads also
// print a progress line, which the tests capture and compare with readingLine.
typedef std::vector<std::pair<std::string, std::string>> Entries;

// Keeps every entry delivered, in delivery order, repeats included.
class RecordingDictionary : public Dictionary {
public:
    void addEntry(const std::string& key, const std::string& value) override
    {
        delivered.push_back(std::make_pair(key, value));
    }
    Entries delivered;
};

// A first 1023-byte block of start, a zero byte and filler; then rest.
std::string blockWithZeroByte(const std::string& start, const std::string& rest)
{
    // start may have at most 1010 characters: the zero byte and the 12 bytes of "hidden line\n"
    // fill the rest of the 1023, and resize would cut off anything longer.
    std::string block = start;
    block += '\0';
    block += "hidden line\n";
    block.resize(1023, 'h');
    return block + rest;
}

struct LineCase {
    const char* label;
    std::string contents;
    Entries expected;
};

// Defined before lineCases, which copies it during static initialisation in order of definition.
const std::string longValue(3000, 'v');

// A line is split at its first space, and further spaces before the value are dropped. A line
// without a space delivers nothing, but "empty " delivers an empty value. In the zero byte cases
// the text before the cut joins the next block: "x" and "y 2" make the key "xy". The explicit
// length 10 keeps the zero byte inside that literal.
const LineCase lineCases[] = {
    { "title with inner spaces", "name My Long Title\n", { { "name", "My Long Title" } } },
    { "CR LF endings", "a 1\r\nb 2\r\n", { { "a", "1" }, { "b", "2" } } },
    { "final line without LF", "a 1\nb 2", { { "a", "1" }, { "b", "2" } } },
    { "only one final CR removed", "k v\r\r\nm a\rb\n", { { "k", "v\r" }, { "m", "a\rb" } } },
    { "key alone, key and one space", "alone\nempty \n", { { "empty", "" } } },
    { "several spaces dropped, trailing kept", "key    value  \n", { { "key", "value  " } } },
    { "state file index line", "index  7\n", { { "index", "7" } } },
    { "tabs are not separators", "key\tvalue\na\tb c\n", { { "a\tb", "c" } } },
    { "leading space gives empty key", " value\n", { { "", "value" } } },
    { "comments and inner #", "# a b\n#\nk# #v\n", { { "k#", "#v" } } },
    { "empty and CR-only lines", "\n\n\r\n\rk v\n", { { "\rk", "v" } } },
    { "file order, repeats delivered", "b 1\na 2\nb 3\n", { { "b", "1" }, { "a", "2" }, { "b", "3" } } },
    { "empty file", "", {} },
    { "comments only", "# one two\n#three four\n", {} },
    { "line longer than a block", "long " + longValue + "\n", { { "long", longValue } } },
    { "zero byte cuts the rest of its block",
      blockWithZeroByte("a 1\nx", "y 2\n"), { { "a", "1" }, { "xy", "2" } } },
    { "each block cut at its own zero byte",
      blockWithZeroByte("a 1\n", std::string("b 2\n\0c 3\n", 10)), { { "a", "1" }, { "b", "2" } } },
};

std::string readingLine(const std::string& path, const char* outcome)
{
    return "Reading dictionary " + path + "... " + outcome + "\n";
}

}

TEST(DictionaryTest, LineRules)
{
    TempDirectory directory;
    for (const LineCase& c : lineCases) {
        RecordingDictionary dictionary;
        CaptureStdout capture;
        const std::string path = directory.write("dictionary.txt", c.contents);
        capture.start();
        dictionary.read(path);
        // Capture ends before the expectations run, so a failure message still reaches the real
        // output.
        const std::string output = capture.stop();
        EXPECT_EQ(output, readingLine(path, "ok.")) << c.label;
        EXPECT_EQ(dictionary.delivered, c.expected) << c.label;
    }
}

TEST(DictionaryTest, MissingFileIsReportedAndLeavesMapEmpty)
{
    TempDirectory directory;
    const std::string path = directory.file("no such dir/scheme.txt");
    StringMap map;
    CaptureStdout capture;
    capture.start();
    map.read(path);
    EXPECT_EQ(capture.stop(), readingLine(path, "not found."));
    EXPECT_TRUE(map.entries.empty());
    EXPECT_EQ(map.get("name"), "");
}

TEST(DictionaryTest, OnlyRegularFilesAreRead)
{
    TempDirectory directory;
    // Opening a FIFO for reading without a writer would block, and /dev/zero has no end, so the
    // reader must turn these down before reading.
    const std::string paths[] = {
        directory.makeFifo("fifo.txt"), directory.makeDirectory("dir.txt"), "/dev/null", "/dev/zero"
    };
    for (const std::string& path : paths) {
        RecordingDictionary dictionary;
        CaptureStdout capture;
        capture.start();
        {
            // The inner scope cancels the alarm as soon as read returns, leaving the checks
            // outside the ten-second limit.
            BlockingGuard guard(10);
            dictionary.read(path);
        }
        EXPECT_EQ(capture.stop(), readingLine(path, "not found.")) << path;
        EXPECT_TRUE(dictionary.delivered.empty()) << path;
    }
}

TEST(StringMapTest, FirstOccurrenceWinsWithinAndAcrossFiles)
{
    TempDirectory directory;
    StringMap map;
    CaptureStdout capture;
    capture.start();
    // "empty " stores an empty value, and that still counts as the first occurrence: "empty later"
    // in the second file does not replace it. get alone cannot tell such an entry from an absent
    // key, since both give an empty string.
    map.read(directory.write("first.txt", "name First\nname Second\nempty \n"));
    map.read(directory.write("second.txt", "name Third\nempty later\nother x\n"));
    capture.stop();
    EXPECT_EQ(map.get("name"), "First");
    EXPECT_EQ(map.get("empty"), "");
    EXPECT_EQ(map.get("other"), "x");
    EXPECT_EQ(map.get("Name"), "");
    EXPECT_EQ(map.get("name "), "");
}
