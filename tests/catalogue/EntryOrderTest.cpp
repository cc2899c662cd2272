// The byte order of names and the sort of the card list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalogue/EntryOrder.h"

namespace {

// Builds the path from directory and name, so the three fields agree, which the long list test
// checks again after sorting.
FileEntry entry(const std::string& name, const std::string& directory = "/mnt/sd")
{
    FileEntry file;
    file.name = name;
    file.directory = directory;
    file.path = directory + "/" + name;
    return file;
}

// The names are taken by value and the same vector is refilled with the result, so the caller's
// list is unchanged.
std::vector<std::string> sortedNames(std::vector<std::string> names)
{
    std::vector<FileEntry> files;
    for (const std::string& name : names)
        files.push_back(entry(name));
    sortByName(files);
    names.clear();
    for (const FileEntry& file : files)
        names.push_back(file.name);
    return names;
}

// The order spelled out byte by byte, as a reference.
bool referenceOrder(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // A plain char may be signed, which would put "\x80" before "a". As unsigned values they
        // are 128 and 97.
        const unsigned int x = static_cast<unsigned char>(a[i]);
        const unsigned int y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y;
    }
    // Reached when one name begins the other or both are equal: "abc" comes before "abc.gpe", and
    // equal names give false both ways.
    return a.size() < b.size();
}

}

TEST(EntryOrder, NamesSortByUnsignedBytesShorterFirst)
{
    const std::vector<std::vector<std::string>> cases = {
        {"b.gpe", "B.gpe", "a.gpe", "_x.gpe"},
        {"game9.gpe", "game10.gpe"},
        {"abc.gpe", "abc"},
        {"\xc3\xa9t\xc3\xa9.mp3", "zebra.mp3", "~", "\x7f", "\x80", "\xff"},
        {"a", "", "9", "."},
        {"ab", "a\xff", "a"},
        {"abcd\xe9", "abcdz", "abcd"},
    };
    // Each row is the sorted form of the row with the same index above. The underscore (95) falls
    // between capitals and small letters, "game10" precedes "game9" because "1" is less than "9",
    // and "\xc3" lands between "\x80" and "\xff".
    const std::vector<std::vector<std::string>> expected = {
        {"B.gpe", "_x.gpe", "a.gpe", "b.gpe"},
        {"game10.gpe", "game9.gpe"},
        {"abc", "abc.gpe"},
        {"zebra.mp3", "~", "\x7f", "\x80", "\xc3\xa9t\xc3\xa9.mp3", "\xff"},
        {"", ".", "9", "a"},
        {"a", "ab", "a\xff"},
        {"abcd", "abcdz", "abcd\xe9"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(expected[i], sortedNames(cases[i])) << "case " << i;
}

TEST(EntryOrder, NameOrderLooksAtNamesOnly)
{
    EXPECT_TRUE(nameOrder(entry("a", "/z"), entry("b", "/a")));
    // Equal names give false in both directions, whatever the directories, so nameOrder alone
    // leaves their order open. The path decides it in sortByName, as the next test shows.
    EXPECT_FALSE(nameOrder(entry("a", "/a"), entry("a", "/b")));
    EXPECT_FALSE(nameOrder(entry("a", "/b"), entry("a", "/a")));
    EXPECT_TRUE(nameOrder(entry("a", "/x"), entry("\xe0", "/x")));
}

TEST(EntryOrder, EqualNamesComeTogetherInTheSameOrderWhateverTheScanOrder)
{
    std::vector<FileEntry> files = {
        entry("readme.txt", "/mnt/sd/zeta"), entry("other", "/mnt/sd"),
        entry("readme.txt", "/mnt/sd/alpha"), entry("readme.txt", "/mnt/sd/alpha/x"),
        entry("readme.txt", "/mnt/sd/\xe9"),
    };
    std::vector<std::string> first;
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(7);
    for (int run = 0; run < 20; ++run) {
        std::shuffle(files.begin(), files.end(), random);
        std::vector<FileEntry> sorted = files;
        sortByName(sorted);
        std::vector<std::string> paths;
        for (const FileEntry& file : sorted)
            paths.push_back(file.path);
        // The first shuffle sets the order that the later ones must reproduce; the explicit list
        // after the loop then shows that it is also the right one.
        if (run == 0)
            first = paths;
        EXPECT_EQ(first, paths);
    }
    // "other" leads by name. The equal names follow by whole path: after "/mnt/sd/alpha/" the "r"
    // of "readme.txt" comes before "x", and the byte "\xe9" sorts after "z".
    const std::vector<std::string> expected = {
        "/mnt/sd/other", "/mnt/sd/alpha/readme.txt", "/mnt/sd/alpha/x/readme.txt",
        "/mnt/sd/zeta/readme.txt", "/mnt/sd/\xe9/readme.txt",
    };
    EXPECT_EQ(expected, first);
}

TEST(EntryOrder, LongListMatchesTheByteOrderAndKeepsEveryField)
{
    // Short names over a small alphabet: many shared prefixes, equal names and high bytes.
    const std::string alphabet = "aB._\x7f\x80\xff";
    std::mt19937 random(11);
    std::vector<FileEntry> files;
    for (int i = 0; i < 5000; ++i) {
        // Lengths run from 0 to 6, so empty names occur too and must sort to the front.
        std::string name(random() % 7, ' ');
        for (char& c : name)
            c = alphabet[random() % alphabet.size()];
        // The numbered directory and icon path differ for each entry, so fields that end up with
        // the wrong entry can be told apart even when names are equal.
        files.push_back(entry(name, "/d" + std::to_string(i)));
        files.back().iconPath = "icon" + std::to_string(i);
    }
    std::vector<FileEntry> sorted = files;
    sortByName(sorted);

    ASSERT_EQ(files.size(), sorted.size());
    // Checks that no name sorts before the one in front of it. Asking for strictly rising names
    // would fail on the many equal ones.
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_FALSE(referenceOrder(sorted[i].name, sorted[i - 1].name)) << i;
    std::vector<std::string> before, after;
    for (size_t i = 0; i < files.size(); ++i) {
        before.push_back(files[i].path + "|" + files[i].directory + "|" + files[i].iconPath);
        after.push_back(sorted[i].path + "|" + sorted[i].directory + "|" + sorted[i].iconPath);
        EXPECT_EQ(sorted[i].path, sorted[i].directory + "/" + sorted[i].name);
    }
    // With both lists of joined fields sorted, they match only if no entry was lost, doubled or
    // given another's fields. The name is not part of them, so the loop above checks it against
    // the path.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}
