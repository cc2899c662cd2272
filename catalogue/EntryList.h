// The lists of list schemes: recently started files and favourites. An entry is a file
// of the card with the scheme it was chosen in; its list file keeps one a line.
#ifndef VAXIL_CATALOGUE_ENTRYLIST_H
#define VAXIL_CATALOGUE_ENTRYLIST_H

#include <cstddef>
#include <string>
#include <vector>

class Scheme;

// What a scheme's "list" key makes of it.
enum ListKind { NoList, RecentList, FavouritesList };

// "recent", "favourites" or "favorites"; NoList for anything else.
ListKind listKindOf(const std::string& value);

struct ListEntry {
    ListEntry() {}
    ListEntry(const std::string& schemeDirectory, const std::string& path)
        : schemeDirectory(schemeDirectory), path(path)
    {
    }
    bool operator==(const ListEntry& other) const
    {
        return path == other.path && schemeDirectory == other.schemeDirectory;
    }

    std::string schemeDirectory;  // the folder name of the scheme it was chosen in
    std::string path;             // the file's path as the shell sees it (/mnt/sd/...)
};

const std::size_t mostRecentEntries = 30;

// One list and the list scheme that shows it; scheme is null when the tree has no
// list scheme of this kind.
class EntryList {
public:
    explicit EntryList(ListKind kind);

    // Where the list is kept: entries.txt in its scheme's folder.
    std::string filePath() const;
    // Replaces the entries by those of the list file (or its whole replacement); a
    // recent list keeps the first mostRecentEntries distinct ones.
    void read();
    // Puts the entry first, once, keeping at most mostRecentEntries; false when it
    // was first already.
    bool putFirst(const ListEntry& entry);
    bool contains(const ListEntry& entry) const;
    // Adds the entry when absent, removes every copy of it when present.
    void toggle(const ListEntry& entry);

    const ListKind kind;
    Scheme* scheme;
    std::vector<ListEntry> entries;
};

// The list file's text: per entry the scheme folder, a tab and the path, both with
// backslash escapes for backslash, tab, carriage return and line feed; then "end".
std::string entryListText(const std::vector<ListEntry>& entries);
// Reads the list file at path, falling back to a whole path + ".new" when the file is
// missing or not whole, with the progress lines. Lines that cannot be read are skipped.
void readEntryListFile(const std::string& path, std::vector<ListEntry>& entries);

#endif
