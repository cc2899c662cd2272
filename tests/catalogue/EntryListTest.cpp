// The lists of list schemes: the file format and its escapes, which file is read after a
// cut, skipped lines, and the recent list's order, length and single entries.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/EntryList.h"
#include "support/CaptureStdout.h"
#include "support/TempDirectory.h"

namespace {

// Every byte a card's name can hold that the format must carry: blanks, quotes, the
// escaped four, bytes above 127, and a backslash before a letter of an escape.
const std::vector<ListEntry> awkwardEntries = {
    {"emu", "/mnt/sd/roms/Plain.gba"},
    {"my emu", "/mnt/sd/roms/It's a \"Game\" (E).gba"},
    {"emu", "/mnt/sd/roms/tab\there\\n not a line feed\\.gba"},
    {"emu", std::string("/mnt/sd/roms/line\nfeed\r\xC3\xA9\xFF\x80.gba")},
    {"back\\slash\tdir", "/mnt/sd/end"},
};

// Copies the list through size() and at(), so that the tests compare plain vectors in the list's
// own order.
std::vector<ListEntry> entriesOf(const EntryList& list)
{
    std::vector<ListEntry> entries;
    for (size_t i = 0; i < list.size(); ++i)
        entries.push_back(list.at(i));
    return entries;
}

std::vector<ListEntry> readList(const std::string& path, std::string& output, ListKind kind = FavouritesList)
{
    EntryList list(kind);
    CaptureStdout capture;
    // Capturing spans only the read, so output holds just the messages of readFile, and whatever
    // the caller's string held before is replaced.
    capture.start();
    list.readFile(path);
    output = capture.stop();
    return entriesOf(list);
}

// Entries go in through append, which keeps the given order, so the text can be compared line by
// line.
std::string textOf(const std::vector<ListEntry>& entries)
{
    EntryList list(FavouritesList);
    for (const ListEntry& entry : entries)
        list.append(entry);
    return list.fileText();
}

void expectEntries(const std::vector<ListEntry>& expected, const std::vector<ListEntry>& actual)
{
    // A differing length ends this helper before the loop could index past the shorter list. It
    // returns only from here, so the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].schemeDirectory, actual[i].schemeDirectory) << "entry " << i;
        EXPECT_EQ(expected[i].path, actual[i].path) << "entry " << i;
    }
}

}  // namespace

TEST(EntryListFile, TextHasOneEscapedLinePerEntryAndEndsWithTheMark)
{
    EXPECT_EQ("end\n", textOf({}));
    // The tab between scheme and path is a real one, while tabs, line feeds, carriage returns and
    // backslashes inside either part become two characters each. Blanks and quotes stay as they
    // are.
    EXPECT_EQ("my emu\t/mnt/sd/It's \"x\".gba\n"
              "a\\\\b\\tc\t/mnt/sd/t\\tl\\nc\\r\\\\.gba\n"
              "end\n",
              textOf({{"my emu", "/mnt/sd/It's \"x\".gba"},
                             {"a\\b\tc", "/mnt/sd/t\tl\nc\r\\.gba"}}));
}

TEST(EntryListFile, EveryNameComesBackUnchanged)
{
    TempDirectory directory;
    // Text made by fileText is read back by readFile, so escaping and unescaping are checked
    // against each other. The "ok." message also shows that the end mark was recognised.
    const std::string path = directory.write("entries.txt", textOf(awkwardEntries));
    std::string output;
    expectEntries(awkwardEntries, readList(path, output));
    EXPECT_EQ("Reading list " + path + "... ok.\n", output);
}

struct ReadCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters
    // and digits.
    const char* name;
    const char* current;  // entries.txt, or null when missing
    const char* newer;    // entries.txt.new, or null when missing
    const char* outcome;  // after "Reading list PATH... ", with %s for PATH
    // What the list must hold after the read, in file order.
    std::vector<ListEntry> entries;
};

class EntryListRead : public testing::TestWithParam<ReadCase> {};

TEST_P(EntryListRead, TakesTheWholeFileAndReportsWhichOne)
{
    TempDirectory directory;
    const std::string path = directory.file("entries.txt");
    // Null leaves the file out, while an empty string creates an empty one. The cases need both.
    if (GetParam().current)
        directory.write("entries.txt", GetParam().current);
    if (GetParam().newer)
        directory.write("entries.txt.new", GetParam().newer);
    std::string output;
    const std::vector<ListEntry> entries = readList(path, output);
    std::string outcome = GetParam().outcome;
    // The search starts again from the front after each replacement, so it ends only because the
    // path holds no "%s" itself.
    for (std::string::size_type at; (at = outcome.find("%s")) != std::string::npos;)
        outcome.replace(at, 2, path);
    EXPECT_EQ("Reading list " + path + "... " + outcome, output);
    expectEntries(GetParam().entries, entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryListRead,
    testing::Values(
        ReadCase{"Whole", "e\t/a\ne\t/b\nend\n", "e\t/new\nend\n", "ok.\n", {{"e", "/a"}, {"e", "/b"}}},
        ReadCase{"EmptyList", "end\n", nullptr, "ok.\n", {}},
        ReadCase{"MissingUsesWholeNew", nullptr, "e\t/new\nend\n", "damaged, using %s.new.\n", {{"e", "/new"}}},
        ReadCase{"CutUsesWholeNew", "e\t/a\ne\t/b", "e\t/new\nend\n", "damaged, using %s.new.\n", {{"e", "/new"}}},
        ReadCase{"EmptyUsesWholeNew", "", "end\n", "damaged, using %s.new.\n", {}},
        ReadCase{"NothingAtAll", nullptr, nullptr, "not found.\n", {}},
        ReadCase{"MissingWithCutNew", nullptr, "e\t/new\n", "not found.\n", {}},
        // Without a whole replacement, what a damaged file holds is all there is: its
        // ended lines.
        ReadCase{"CutWithCutNew", "e\t/a\ne\t/b", "e\t/new\nen", "damaged.\n", {{"e", "/a"}}},
        ReadCase{"NoMarkWrittenByHand", "e\t/a\r\ne\t/b\r\n", nullptr, "damaged.\n", {{"e", "/a"}, {"e", "/b"}}},
        ReadCase{"LineEndsOfAnotherSystem", "e\t/a\r\nend\r\n", nullptr, "ok.\n", {{"e", "/a"}}},
        ReadCase{"UnreadableLinesSkipped",
                 "e\t/a\nno tab\n\t/no scheme\ne\t\nend\ne\t/bad \\x escape\ne\t/ends in \\\ne\t/b\nend\n",
                 nullptr,
                 "ok.\nSkipping line 2 of %s.\nSkipping line 3 of %s.\nSkipping line 4 of %s.\n"
                 "Skipping line 5 of %s.\nSkipping line 6 of %s.\nSkipping line 7 of %s.\n",
                 {{"e", "/a"}, {"e", "/b"}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(EntryListFile, ADirectoryInThePlaceOfTheFileIsNotFound)
{
    TempDirectory directory;
    // On Linux a directory can be opened for reading and fail only when it is read, so a
    // successful open is not enough to call the list found.
    directory.makeDirectory("entries.txt");
    std::string output;
    EXPECT_TRUE(readList(directory.file("entries.txt"), output).empty());
    EXPECT_EQ("Reading list " + directory.file("entries.txt") + "... not found.\n", output);
}

TEST(RecentList, StartsGoFirstOnceAndTheOldestGoBeyondThirty)
{
    EntryList recent(RecentList);
    // The numbers 0 to 30 make 31 starts, one more than the list keeps. Entry 0 falls off the end,
    // leaving 30 in front and 1 last.
    for (int i = 0; i < 31; ++i)
        EXPECT_TRUE(recent.putFirst({"emu", "/mnt/sd/" + std::to_string(i)}));
    ASSERT_EQ(30u, recent.size());
    EXPECT_EQ("/mnt/sd/30", recent.at(0).path);
    EXPECT_EQ("/mnt/sd/1", recent.at(29).path);

    // Putting the front entry first again changes nothing and returns false. Moving "5" up from
    // further down returns true and keeps the size at 30.
    EXPECT_FALSE(recent.putFirst({"emu", "/mnt/sd/30"}));
    EXPECT_TRUE(recent.putFirst({"emu", "/mnt/sd/5"}));
    // The emu entry for the same path stays, so this one is new and pushes out the oldest,
    // "/mnt/sd/1". That is why the last path below is "/mnt/sd/2".
    EXPECT_TRUE(recent.putFirst({"other", "/mnt/sd/6"}));  // another scheme: another entry
    const std::vector<ListEntry> entries = entriesOf(recent);
    ASSERT_EQ(30u, entries.size());
    EXPECT_EQ("/mnt/sd/6", entries[0].path);
    EXPECT_EQ("/mnt/sd/5", entries[1].path);
    EXPECT_EQ("/mnt/sd/30", entries[2].path);
    EXPECT_EQ(1, std::count(entries.begin(), entries.end(), ListEntry("emu", "/mnt/sd/5")));
    EXPECT_EQ("/mnt/sd/2", entries.back().path);
}

// Added in card order (names, then paths, then schemes), as the browser lists them.
TEST(FavouritesList, ToggleAddsInCardOrderAndRemovesEveryCopy)
{
    EntryList favourites(FavouritesList);
    // Unlike toggle, append neither sorts nor looks for copies, so the list starts out of order
    // with "/mnt/sd/z/a" in it twice. The toggle after it must remove both copies and not add a
    // third.
    for (const ListEntry& entry : std::vector<ListEntry>{{"emu", "/mnt/sd/z/a"}, {"emu", "/mnt/sd/b"},
                                                         {"emu", "/mnt/sd/z/a"}})
        favourites.append(entry);
    favourites.toggle({"emu", "/mnt/sd/z/a"});
    expectEntries({{"emu", "/mnt/sd/b"}}, entriesOf(favourites));
    for (const ListEntry& entry : std::vector<ListEntry>{{"emu", "/mnt/sd/c"}, {"emu", "/mnt/sd/y/b"},
                                                         {"emu", "/mnt/sd/a"}, {"abc", "/mnt/sd/y/b"},
                                                         {"emu", "/mnt/sd/x/b"}})
        favourites.toggle(entry);
    // Three paths end in the name "b" and are ordered by the whole path; the two schemes for
    // "/mnt/sd/y/b" then put "abc" before "emu". "/mnt/sd/c" comes last because its name is
    // compared first, although its path sorts before "/mnt/sd/x/b".
    expectEntries({{"emu", "/mnt/sd/a"}, {"emu", "/mnt/sd/b"}, {"emu", "/mnt/sd/x/b"}, {"abc", "/mnt/sd/y/b"},
                   {"emu", "/mnt/sd/y/b"}, {"emu", "/mnt/sd/c"}},
                  entriesOf(favourites));
    EXPECT_TRUE(favourites.contains({"emu", "/mnt/sd/c"}));
    // The path is in the list, but only under "emu": an entry matches by scheme and path together.
    EXPECT_FALSE(favourites.contains({"other", "/mnt/sd/c"}));
}

TEST(ListKinds, TheListKeysValues)
{
    EXPECT_EQ(RecentList, listKindOf("recent"));
    EXPECT_EQ(FavouritesList, listKindOf("favourites"));
    EXPECT_EQ(FavouritesList, listKindOf("favorites"));
    // The value must match exactly: a capital, a missing or extra letter or a leading blank gives
    // NoList, as does an empty value.
    for (const char* other : {"", "Recent", "recents", "favourite", " recent"})
        EXPECT_EQ(NoList, listKindOf(other)) << other;
}
