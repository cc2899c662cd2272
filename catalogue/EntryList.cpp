// The lists of list schemes and their file format.
#include "catalogue/EntryList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "catalogue/EntryOrder.h"
#include "catalogue/Scheme.h"
#include "config/RegularFile.h"
#include "config/ResourcePath.h"

namespace {

// Loads, edits and formats lists of files, each entry a pair of spans (offset and length) into one
// growing text. readFile loads that text and parse cuts it into lines; later additions go through
// keep, which appends their bytes at the end. Offsets stay good when the text grows and moves,
// pointers into it do not. Removing or reordering touches only the spans, so bytes that no entry
// uses stay until the next readFile. A last line "end" marks a list file as complete; having no
// tab, it cannot be an entry.
const char wholeMark[] = "end";

// Escaping tab and line feed keeps them free as separators, and escaping the carriage return keeps
// contentEnd from dropping one that ends a path.
void appendEscaped(const char* text, std::size_t length, std::string& out)
{
    for (std::size_t i = 0; i < length; ++i) {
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
    // Read straight into the text, made as large as the file says it is.
    struct stat status;
    const std::size_t size = fstat(fileno(file), &status) == 0 ? status.st_size : 0;
    std::size_t held = 0;
    // The extra byte lets one fread show the end: 100 bytes read into 101 leave held below the
    // size, which stops the loop. A file longer than reported fills the text, which then grows by
    // about half plus 4096 bytes.
    for (text.resize(size + 1); ; text.resize(held + (held + 1) / 2 + 4096)) {
        held += std::fread(&text[held], 1, text.size() - held, file);
        if (held < text.size())
            break;
    }
    text.resize(held);
    std::fclose(file);
    return true;
}

// Where the line starting at begin ends, without its line feed and a carriage return
// before it (a file edited on another system); lineEnd is the line feed.
std::size_t contentEnd(const std::string& text, std::size_t begin, std::size_t lineEnd)
{
    // In an empty line lineEnd equals begin, and the byte before it belongs to the line above, so
    // it is not looked at.
    return lineEnd > begin && text[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
}

// The length of the text before its last line when that line is "end" and ended, else 0
// with whole false.
std::string::size_type entriesLength(const std::string& text, bool& whole)
{
    whole = false;
    if (text.empty() || text[text.size() - 1] != '\n')
        return 0;
    // The search skips the closing line feed. In "a\tb\nend\n" it finds the one at 3, so lastStart
    // is 4. For "end\n" alone rfind gives npos, and npos + 1 wraps to 0: a whole list without
    // entries.
    const std::string::size_type lastStart =
        text.size() < 2 ? 0 : text.rfind('\n', text.size() - 2) + 1;
    const std::size_t end = contentEnd(text, lastStart, text.size() - 1);
    whole = text.compare(lastStart, end - lastStart, wholeMark) == 0;
    return whole ? lastStart : 0;
}

const char* nameIn(const char* path, std::size_t length)
{
    // The search is bounded by length because a path inside texts has no terminating zero; a path
    // without a slash is all name.
    const void* slash = memrchr(path, '/', length);
    return slash ? static_cast<const char*>(slash) + 1 : path;
}

// Card order of two files, by their paths: names first, then whole paths.
int cardOrderOf(const char* a, std::size_t aLength, const char* b, std::size_t bLength)
{
    const char* aName = nameIn(a, aLength);
    const char* bName = nameIn(b, bLength);
    // "/mnt/sd/b/a.x" comes before "/mnt/sd/a/b.x", since a.x is below b.x; directories count only
    // between equal names.
    const int byName = compareBytes(aName, a + aLength - aName, bName, b + bLength - bName);
    return byName != 0 ? byName : compareBytes(a, aLength, b, bLength);
}

}  // namespace

EntryList::EntryList(ListKind kind) : kind(kind), scheme(0), escapesRead(false) {}

std::string EntryList::filePath() const
{
    // Needs scheme to be set, and so does read; readFile does not use it.
    return resourcePath(scheme->directoryName, "entries.txt");
}

void EntryList::read()
{
    readFile(filePath());
}

void EntryList::readFile(const std::string& path)
{
    texts.clear();
    stored.clear();
    std::printf("Reading list %s... ", path.c_str());
    const bool found = readWholeFile(path, texts);
    bool whole;
    std::string::size_type length = entriesLength(texts, whole);
    if (found && whole) {
        std::puts("ok.");
        parse(length, path);
    } else {
        // The first text is set aside rather than dropped, as it is the last resort if the
        // replacement is not whole either. The spans made by parse point into texts, so the chosen
        // text must be in there before parse runs.
        std::string damaged;
        damaged.swap(texts);
        const std::string newerPath = path + ".new";
        length = readWholeFile(newerPath, texts) ? entriesLength(texts, whole) : 0;
        if (!texts.empty() && whole) {
            std::printf("damaged, using %s.new.\n", path.c_str());
            parse(length, newerPath);
        } else if (found) {
            // Written by hand or cut short some other way: what it holds is all there is.
            std::puts("damaged.");
            texts.swap(damaged);
            parse(std::string::npos, path);
        } else {
            std::puts("not found.");
        }
    }
    // Other kinds keep every entry that was read, repeated ones included.
    if (kind == RecentList)
        keepFirstRecent();
}

void EntryList::parse(std::string::size_type length, const std::string& path)
{
    // Fixed before the loop, because keepUnescaped appends to texts while the lines are being
    // read; the appended bytes must not be taken for further lines.
    const std::size_t stop = length == std::string::npos ? texts.size() : length;
    escapesRead = std::memchr(texts.data(), '\\', stop) != 0;
    int lineNumber = 0;
    for (std::size_t begin = 0; begin < stop;) {
        const void* found = std::memchr(texts.data() + begin, '\n', stop - begin);
        // A last line without its line feed may have been cut in the middle of a path, so it is
        // not read.
        if (!found)
            break;
        const std::size_t lineEnd = static_cast<const char*>(found) - texts.data();
        ++lineNumber;
        Stored entry;
        if (parseLine(begin, contentEnd(texts, begin, lineEnd), entry))
            stored.push_back(entry);
        else
            std::printf("Skipping line %d of %s.\n", lineNumber, path.c_str());
        begin = lineEnd + 1;
    }
}

bool EntryList::parseLine(std::size_t begin, std::size_t end, Stored& entry)
{
    // Tabs inside a text are written as escapes, so the first one is the separator. In
    // "Games\t/mnt/sd/a" it stands at 5, and the path starts at 6.
    const void* found = std::memchr(texts.data() + begin, '\t', end - begin);
    if (!found)
        return false;
    const std::size_t tab = static_cast<const char*>(found) - texts.data();
    if (tab == begin || tab + 1 == end)
        return false;
    if (!escapesRead || !std::memchr(texts.data() + begin, '\\', end - begin)) {
        // Nothing to undo: both texts are kept where they were read.
        entry.scheme.at = begin;
        entry.scheme.length = tab - begin;
        entry.path.at = tab + 1;
        entry.path.length = end - tab - 1;
        return true;
    }
    return keepUnescaped(begin, tab, entry.scheme) && keepUnescaped(tab + 1, end, entry.path);
}

// The text with its escapes undone, kept after the others.
bool EntryList::keepUnescaped(std::size_t begin, std::size_t end, Span& span)
{
    // Built apart from texts for two reasons: appending could move the buffer that unescape is
    // reading from, and a bad escape would leave half a text behind.
    std::string plain;
    if (!unescape(texts.data() + begin, texts.data() + end, plain))
        return false;
    span.at = texts.size();
    span.length = plain.size();
    texts += plain;
    return true;
}

void EntryList::keepFirstRecent()
{
    std::vector<Stored> first;
    // Earlier entries win, so a repeated file keeps its most recent place. Repeats do not count
    // towards the limit, and reading stops once it is reached.
    for (std::size_t i = 0; i < stored.size() && first.size() < mostRecentEntries; ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < first.size() && !seen; ++j)
            seen = same(first[j], stored[i]);
        if (!seen)
            first.push_back(stored[i]);
    }
    stored.swap(first);
}

ListEntry EntryList::at(std::size_t index) const
{
    const Stored& entry = stored[index];
    return ListEntry(texts.substr(entry.scheme.at, entry.scheme.length),
                     texts.substr(entry.path.at, entry.path.length));
}

const char* EntryList::schemeOf(std::size_t index, std::size_t& length) const
{
    // The text is not zero-terminated, so callers must go by length.
    length = stored[index].scheme.length;
    return texts.data() + stored[index].scheme.at;
}

const char* EntryList::pathOf(std::size_t index, std::size_t& length) const
{
    length = stored[index].path.length;
    return texts.data() + stored[index].path.at;
}

bool EntryList::holds(const Stored& entry, const ListEntry& other) const
{
    // Comparing the lengths first settles most mismatches without touching the texts.
    return entry.path.length == other.path.size() && entry.scheme.length == other.schemeDirectory.size()
        && texts.compare(entry.path.at, entry.path.length, other.path) == 0
        && texts.compare(entry.scheme.at, entry.scheme.length, other.schemeDirectory) == 0;
}

bool EntryList::same(const Stored& a, const Stored& b) const
{
    return a.path.length == b.path.length && a.scheme.length == b.scheme.length
        && texts.compare(a.path.at, a.path.length, texts, b.path.at, b.path.length) == 0
        && texts.compare(a.scheme.at, a.scheme.length, texts, b.scheme.at, b.scheme.length) == 0;
}

EntryList::Stored EntryList::keep(const ListEntry& entry)
{
    Stored kept;
    kept.scheme.at = texts.size();
    kept.scheme.length = entry.schemeDirectory.size();
    texts += entry.schemeDirectory;
    kept.path.at = texts.size();
    kept.path.length = entry.path.size();
    texts += entry.path;
    return kept;
}

bool EntryList::putFirst(const ListEntry& entry)
{
    if (!stored.empty() && holds(stored[0], entry))
        return false;
    // The new entry counts towards the limit, so at most 29 of the old ones follow. Putting C
    // first in A, B, C gives C, A, B; in a full list without C the last entry drops out.
    std::vector<Stored> reordered(1, keep(entry));
    for (std::size_t i = 0; i < stored.size() && reordered.size() < mostRecentEntries; ++i) {
        if (!holds(stored[i], entry))
            reordered.push_back(stored[i]);
    }
    stored.swap(reordered);
    return true;
}

bool EntryList::contains(const ListEntry& entry) const
{
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (holds(stored[i], entry))
            return true;
    }
    return false;
}

bool EntryList::cardOrderBefore(const ListEntry& entry, const Stored& other) const
{
    const char* otherPath = texts.data() + other.path.at;
    const int byPath = cardOrderOf(entry.path.data(), entry.path.size(), otherPath, other.path.length);
    if (byPath != 0)
        return byPath < 0;
    return compareBytes(entry.schemeDirectory.data(), entry.schemeDirectory.size(),
                        texts.data() + other.scheme.at, other.scheme.length) < 0;
}

void EntryList::toggle(const ListEntry& entry)
{
    if (!contains(entry)) {
        std::size_t place = 0;
        // Stops at the first entry that sorts after the new one. Only a list already in card order
        // stays wholly sorted; one that was appended to or edited by hand is not rearranged.
        while (place < stored.size() && !cardOrderBefore(entry, stored[place]))
            ++place;
        const Stored kept = keep(entry);
        stored.insert(stored.begin() + place, kept);
        return;
    }
    std::vector<Stored> kept;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (!holds(stored[i], entry))
            kept.push_back(stored[i]);
    }
    stored.swap(kept);
}

void EntryList::append(const ListEntry& entry)
{
    stored.push_back(keep(entry));
}

std::string EntryList::fileText() const
{
    std::string text;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        appendEscaped(texts.data() + stored[i].scheme.at, stored[i].scheme.length, text);
        text += '\t';
        appendEscaped(texts.data() + stored[i].path.at, stored[i].path.length, text);
        text += '\n';
    }
    // An empty list still gives "end\n", which entriesLength accepts as whole, so it is told apart
    // from a damaged file.
    return text + wholeMark + "\n";
}
