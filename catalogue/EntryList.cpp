// The lists of list schemes and their file format.
#include "catalogue/EntryList.h"

#include <cstdio>

#include "catalogue/Scheme.h"
#include "config/RegularFile.h"
#include "config/ResourcePath.h"

namespace {

const char wholeMark[] = "end";

void appendEscaped(const std::string& text, std::string& out)
{
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += text[i]; break;
        }
    }
}

// The text of begin..end with its escapes undone; false for a backslash that starts none.
bool unescape(const char* begin, const char* end, std::string& out)
{
    out.reserve(end - begin);
    for (const char* c = begin; c < end; ++c) {
        if (*c != '\\') {
            out += *c;
            continue;
        }
        if (++c == end)
            return false;
        switch (*c) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return false;
        }
    }
    return true;
}

// The whole file, or false when it cannot be opened as a regular file.
bool readWholeFile(const std::string& path, std::string& text)
{
    std::FILE* file = openRegularFile(path);
    if (!file)
        return false;
    char buffer[8192];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return true;
}

// Where the line starting at begin ends, without its line feed and a carriage return
// before it (a file edited on another system); lineEnd is the line feed.
const char* contentEnd(const char* begin, const char* lineEnd)
{
    return lineEnd > begin && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
}

// The length of the text before its last line when that line is "end" and ended, else 0
// with whole false. A text of lines without the mark is not whole.
std::string::size_type entriesLength(const std::string& text, bool& whole)
{
    whole = false;
    if (text.empty() || text[text.size() - 1] != '\n')
        return 0;
    const std::string::size_type lastStart =
        text.size() < 2 ? 0 : text.rfind('\n', text.size() - 2) + 1;
    const char* begin = text.data() + lastStart;
    const char* end = contentEnd(begin, text.data() + text.size() - 1);
    whole = std::string(begin, end) == wholeMark;
    return whole ? lastStart : 0;
}

bool parseLine(const char* begin, const char* end, ListEntry& entry)
{
    const char* tab = begin;
    while (tab < end && *tab != '\t')
        ++tab;
    if (tab == begin || tab == end || tab + 1 == end)
        return false;
    return unescape(begin, tab, entry.schemeDirectory) && unescape(tab + 1, end, entry.path);
}

// Every ended line of the first length bytes of text (all ended lines when length is npos).
void parseEntries(const std::string& text, std::string::size_type length, const std::string& path,
                  std::vector<ListEntry>& entries)
{
    const char* c = text.data();
    const char* stop = c + (length == std::string::npos ? text.size() : length);
    int lineNumber = 0;
    while (c < stop) {
        const char* lineEnd = c;
        while (lineEnd < stop && *lineEnd != '\n')
            ++lineEnd;
        if (lineEnd == stop)
            break;
        ++lineNumber;
        ListEntry entry;
        if (parseLine(c, contentEnd(c, lineEnd), entry))
            entries.push_back(entry);
        else
            std::printf("Skipping line %d of %s.\n", lineNumber, path.c_str());
        c = lineEnd + 1;
    }
}

}  // namespace

ListKind listKindOf(const std::string& value)
{
    if (value == "recent")
        return RecentList;
    if (value == "favourites" || value == "favorites")
        return FavouritesList;
    return NoList;
}

EntryList::EntryList(ListKind kind) : kind(kind), scheme(0) {}

std::string EntryList::filePath() const
{
    return resourcePath(scheme->directoryName, "entries.txt");
}

void EntryList::read()
{
    std::vector<ListEntry> read;
    readEntryListFile(filePath(), read);
    entries.clear();
    if (kind != RecentList) {
        entries.swap(read);
        return;
    }
    for (std::size_t i = 0; i < read.size() && entries.size() < mostRecentEntries; ++i) {
        if (!contains(read[i]))
            entries.push_back(read[i]);
    }
}

bool EntryList::putFirst(const ListEntry& entry)
{
    if (!entries.empty() && entries[0] == entry)
        return false;
    std::vector<ListEntry> reordered(1, entry);
    for (std::size_t i = 0; i < entries.size() && reordered.size() < mostRecentEntries; ++i) {
        if (!(entries[i] == entry))
            reordered.push_back(entries[i]);
    }
    entries.swap(reordered);
    return true;
}

bool EntryList::contains(const ListEntry& entry) const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == entry)
            return true;
    }
    return false;
}

void EntryList::toggle(const ListEntry& entry)
{
    if (!contains(entry)) {
        entries.push_back(entry);
        return;
    }
    std::vector<ListEntry> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!(entries[i] == entry))
            kept.push_back(entries[i]);
    }
    entries.swap(kept);
}

std::string entryListText(const std::vector<ListEntry>& entries)
{
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        appendEscaped(entries[i].schemeDirectory, text);
        text += '\t';
        appendEscaped(entries[i].path, text);
        text += '\n';
    }
    return text + wholeMark + "\n";
}

void readEntryListFile(const std::string& path, std::vector<ListEntry>& entries)
{
    std::printf("Reading list %s... ", path.c_str());
    std::string text;
    const bool found = readWholeFile(path, text);
    bool whole;
    std::string::size_type length = entriesLength(text, whole);
    if (found && whole) {
        std::puts("ok.");
        parseEntries(text, length, path, entries);
        return;
    }
    std::string newer;
    bool newerWhole = false;
    const std::string newerPath = path + ".new";
    length = readWholeFile(newerPath, newer) ? entriesLength(newer, newerWhole) : 0;
    if (!newer.empty() && newerWhole) {
        std::printf("damaged, using %s.new.\n", path.c_str());
        parseEntries(newer, length, newerPath, entries);
    } else if (found) {
        // Written by hand or cut short some other way: what it holds is all there is.
        std::puts("damaged.");
        parseEntries(text, std::string::npos, path, entries);
    } else {
        std::puts("not found.");
    }
}
