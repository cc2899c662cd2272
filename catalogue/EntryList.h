// The lists of list schemes: recently started files and favourites. An entry is a file
// of the card with the scheme it was chosen in; its list file keeps one a line.
#ifndef VAXIL_CATALOGUE_ENTRYLIST_H
#define VAXIL_CATALOGUE_ENTRYLIST_H

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/ListKind.h"

class Scheme;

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
// list scheme of this kind. The entries' texts are kept one after another in one text
// (the list file's, as read), so that reading a long list allocates next to nothing.
class EntryList {
public:
    explicit EntryList(ListKind kind);

    // Where the list is kept: entries.txt in its scheme's folder.
    std::string filePath() const;
    // Replaces the entries by those of the list file (or its whole replacement), with
    // the progress lines; a recent list keeps the first mostRecentEntries distinct ones.
    void read();
    // The same from the file at path.
    void readFile(const std::string& path);

    std::size_t size() const { return stored.size(); }
    ListEntry at(std::size_t index) const;
    // The entry's texts, valid until the list changes.
    const char* schemeOf(std::size_t index, std::size_t& length) const;
    const char* pathOf(std::size_t index, std::size_t& length) const;

    // Puts the entry first, once, keeping at most mostRecentEntries; false when it
    // was first already.
    bool putFirst(const ListEntry& entry);
    bool contains(const ListEntry& entry) const;
    // Adds the entry when absent, in card order (names, then paths, then schemes);
    // removes every copy of it when present.
    void toggle(const ListEntry& entry);
    // Adds the entry after the others.
    void append(const ListEntry& entry);

    // The list file's text: per entry the scheme folder, a tab and the path, both with
    // backslash escapes for backslash, tab, carriage return and line feed; then "end".
    std::string fileText() const;

    ListKind kind;
    Scheme* scheme;

private:
    struct Span {
        std::size_t at;
        std::size_t length;
    };
    struct Stored {
        Span scheme;
        Span path;
    };

    bool holds(const Stored& stored, const ListEntry& entry) const;
    bool same(const Stored& a, const Stored& b) const;
    Stored keep(const ListEntry& entry);
    // Reads the entries of the first length bytes of texts (every ended line when
    // length is npos), reporting lines that cannot be read as lines of path.
    void parse(std::string::size_type length, const std::string& path);
    bool parseLine(std::size_t begin, std::size_t end, Stored& entry);
    bool keepUnescaped(std::size_t begin, std::size_t end, Span& span);
    void keepFirstRecent();
    bool cardOrderBefore(const ListEntry& entry, const Stored& stored) const;

    std::string texts;
    std::vector<Stored> stored;
    bool escapesRead;  // whether the text read holds a backslash at all
};

#endif
