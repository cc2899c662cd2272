// The card order of long lists against the plain comparison, and the card walk
// sorted as it goes against the walk sorted afterwards, on a card whose equal
// names lie in directories whose paths begin one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalogue/CardScan.h"
#include "catalogue/EntryOrder.h"
#include "support/TempDirectory.h"

namespace {

std::vector<std::string> fieldsOf(const std::vector<FileEntry>& files)
{
    std::vector<std::string> fields;
    for (const FileEntry& file : files)
        fields.push_back(file.name + "|" + file.path + "|" + file.directory + "|" + file.iconPath);
    return fields;
}

}

TEST(CardOrder, SortedWalkGivesTheWalkInCardOrder)
{
    TempDirectory card;
    const char* const files[] = {
        "readme.txt", "a/readme.txt", "a b/readme.txt", "a/b/readme.txt", "ab/readme.txt",
        "a.b/readme.txt", "\xc3\xa9/readme.txt", "0.txt", "a/0.txt", "a/b/0.txt",
        "abcdefg", "abcdefgh", "abcdefgh.png", "a/abcdefgh", "abcdefghi",
        "0123456789abcdef", "a/0123456789abcdef", "0123456789abcdefg", "\xff", "a/\x80",
    };
    for (const char* file : files)
        card.write(file);
    // More names sharing their first bytes, and more equal names, than a short run holds.
    for (int i = 0; i < 40; ++i) {
        card.write("many/common-prefix-" + std::to_string(i) + ".txt");
        card.write("d" + std::to_string(i) + "/same.txt");
    }
    card.makeLink("../ab", "a/tolink");
    card.makeLink("..", "a/b/up");

    std::vector<FileEntry> walked;
    scanDirectory(walked, card.path);
    sortByName(walked);
    CardFiles sortedFiles;
    scanDirectorySorted(sortedFiles, card.path);
    std::vector<FileEntry> sorted;
    for (size_t i = 0; i < sortedFiles.size(); ++i)
        sorted.push_back(sortedFiles[i]);

    EXPECT_EQ(std::size(files) + 80 + 1, sorted.size());
    EXPECT_EQ(fieldsOf(walked), fieldsOf(sorted));
}

// A directory's own file sorts among equal names in subdirectories by the whole path:
// "w/x" before "x" though the walk finds "x" first, "x" before "y/x".
TEST(CardOrder, SortedWalkPutsEqualNamesInTheOrderOfTheirPaths)
{
    const std::vector<std::vector<std::string>> cards = {
        {"/w/x", "/x"}, {"/w.x/x", "/w/v/x", "/w/x", "/x", "/x.d/x", "/y/x"}};
    for (const std::vector<std::string>& expected : cards) {
        TempDirectory card;
        for (const std::string& file : expected)
            card.write(file.substr(1));
        CardFiles sortedFiles;
        scanDirectorySorted(sortedFiles, card.path);
        std::vector<std::string> paths;
        for (size_t i = 0; i < sortedFiles.size(); ++i)
            paths.push_back(sortedFiles.path(i).substr(card.path.size()));
        EXPECT_EQ(expected, paths);

        std::vector<FileEntry> walked;
        scanDirectory(walked, card.path);
        sortByName(walked);
        paths.clear();
        for (const FileEntry& file : walked)
            paths.push_back(file.path.substr(card.path.size()));
        EXPECT_EQ(expected, paths);
    }
}

TEST(CardOrder, LongListOfAnyBytesSortsAsTheComparisonSorts)
{
    // Enough names for the radix sort, many sharing long beginnings or all their bytes.
    std::mt19937 random(3);
    const std::string beginnings[] = {"", "same beginning ", std::string("IMG\0\xff", 5)};
    std::vector<FileEntry> files(6000);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string name = beginnings[random() % 3];
        for (size_t length = random() % 11; length > 0; --length)
            name += static_cast<char>(random() % 256);
        files[i].name = i % 3 == 2 ? files[random() % i].name : name;
        files[i].path = "/d" + std::to_string(random() % 50) + "/" + std::to_string(i) + "/" + files[i].name;
    }
    std::vector<FileEntry> expected = files;
    std::sort(expected.begin(), expected.end(), cardOrder);

    sortByName(files);

    ASSERT_EQ(expected.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_EQ(expected[i].path, files[i].path) << i;
}
