// The walk of the storage card: every non-directory becomes a FileEntry.
#include "catalogue/CardScan.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include <dirent.h>

#include "catalogue/DirectoryReader.h"
#include "catalogue/EntryOrder.h"
#include "catalogue/PathFunctions.h"

namespace {

typedef std::pair<dev_t, ino_t> DirectoryKey;

const size_t noIcon = std::string::npos;
// Names and records are kept in blocks of these many.
const size_t nameBlockBytes = 16384;
const size_t recordBlockCount = 4096;

// Names kept one after another in blocks that never move, so that each name stays
// where it was put while more are added.
class NameStore {
public:
    NameStore() : free(0), room(0) {}
    ~NameStore()
    {
        for (size_t i = 0; i < blocks.size(); ++i)
            delete[] blocks[i];
    }

    const char* add(const char* name, size_t length)
    {
        if (room < length) {
            room = std::max(nameBlockBytes, length);
            blocks.push_back(new char[room]);
            free = blocks.back();
        }
        char* stored = free;
        std::memcpy(stored, name, length);
        free += length;
        room -= length;
        return stored;
    }

private:
    NameStore(const NameStore&);
    NameStore& operator=(const NameStore&);

    std::vector<char*> blocks;
    char* free;   // where the next name goes in the last block
    size_t room;  // what is left of the last block
};

// Plain records kept in blocks that never move, so that each stays where it was put.
template <typename Record>
class RecordStore {
public:
    RecordStore() : count(0) {}
    ~RecordStore()
    {
        for (size_t i = 0; i < blocks.size(); ++i)
            delete[] blocks[i];
    }

    void add(const Record& record)
    {
        if (count % recordBlockCount == 0)
            blocks.push_back(new Record[recordBlockCount]);
        blocks.back()[count % recordBlockCount] = record;
        ++count;
    }
    const Record& operator[](size_t position) const
    {
        return blocks[position / recordBlockCount][position % recordBlockCount];
    }
    size_t size() const { return count; }

private:
    RecordStore(const RecordStore&);
    RecordStore& operator=(const RecordStore&);

    std::vector<Record*> blocks;
    size_t count;
};

// One directory listed. Its files' entries are built in entry, which holds the
// directory and, in its path, the slash-terminated prefix, and copied out from
// there: a copy allocates each text once, at its final size.
struct ListedDirectory {
    ListedDirectory() : prefixLength(0)
    {
        head.text = 0;
        head.length = 0;
        head.nameFollows = true;
        head.rank = 0;
        head.rankEnd = 0;
    }

    FileEntry entry;  // its path holds the prefix alone until the entries are built
    size_t prefixLength;
    SortHead head;    // the prefix, ranked by its place in the walk
};

const std::string& prefixOf(const ListedDirectory& directory)
{
    return directory.entry.path;
}

// One file found; its texts wait in its directory and the name store until its entry is built.
struct FoundFile {
    const char* name;
    size_t nameLength;
    ListedDirectory* directory;
    size_t iconStem;  // the length of the path's part that ".png" follows in its icon path, or noIcon
};

// What one walk finds, kept compact until the entries are built, in stores whose
// elements stay in place as they grow.
struct Listing {
    explicit Listing(bool inPathOrder) : inPathOrder(inPathOrder) {}

    // Whether subdirectories are walked in the byte order of their paths, so that
    // the directories come in that order, rather than in listing order.
    bool inPathOrder;
    NameStore names;
    std::deque<ListedDirectory> directories;
    RecordStore<FoundFile> files;
    // The directories being walked, from the top down. Looking a directory up costs
    // its depth, which its path's length already exceeds.
    std::vector<DirectoryKey> branch;
    std::vector<char> scratch;  // the listed directory's prefix, then one path below it
};

// A directory found in the one listed, to be walked once the listing is closed.
struct Subdirectory {
    const char* name;
    size_t length;
    DirectoryKey key;
};

// The byte order of the subdirectories' paths, which is that of their names each
// followed by "/".
struct PathOrder {
    bool operator()(const Subdirectory& a, const Subdirectory& b) const
    {
        const size_t common = std::min(a.length, b.length);
        const int bytes = std::memcmp(a.name, b.name, common);
        if (bytes != 0 || a.length == b.length)
            return bytes < 0;
        // One name begins the other, whose next byte meets the "/" after the shorter one.
        if (a.length < b.length)
            return '/' < static_cast<unsigned char>(b.name[common]);
        return static_cast<unsigned char>(a.name[common]) < '/';
    }
};

// Only these types can turn out to be directories; any other is listed without a stat.
bool mayBeDirectory(unsigned char type)
{
    return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

bool isDotOrDotDot(const char* name, size_t length)
{
    return name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.'));
}

const size_t notLookedFor = std::string::npos;

// The length of stripExtension(prefix + name), from where the last dots of both
// lie; the prefix's is looked for only when the name has none, and kept in prefixDot.
size_t stemLength(const std::string& prefix, size_t& prefixDot, const char* name, size_t length)
{
    const char* end = name + length;
    while (end != name && end[-1] != '.')
        --end;
    if (end != name)
        return prefix.size() + (end - 1 - name);
    if (prefixDot == notLookedFor)
        prefixDot = extensionStart(prefix);
    return prefixDot < prefix.size() ? prefixDot : prefix.size() + length;
}

// Makes room in the scratch buffer for a path of the given length and its terminator.
void growScratch(std::vector<char>& scratch, size_t length)
{
    scratch.resize(2 * (length + 1));
}

// Whether the first stem bytes of prefix + name followed by ".png" name an existing
// file. The scratch buffer starts with the prefix, and still does afterwards.
bool iconExists(std::vector<char>& scratch, const std::string& prefix, const char* name, size_t stem)
{
    static const char suffix[] = ".png";
    if (scratch.size() < stem + sizeof suffix)
        growScratch(scratch, stem + sizeof suffix);
    char* candidate = &scratch[0];
    if (stem > prefix.size())
        std::memcpy(candidate + prefix.size(), name, stem - prefix.size());
    std::memcpy(candidate + stem, suffix, sizeof suffix);
    const bool exists = fileExists(candidate);
    if (stem < prefix.size())
        std::memcpy(candidate + stem, prefix.data() + stem, prefix.size() - stem);
    return exists;
}

// Takes the directory's path over.
ListedDirectory& addDirectory(Listing& listing, std::string& directory, const std::string& prefix)
{
    listing.directories.push_back(ListedDirectory());
    ListedDirectory& listed = listing.directories.back();
    listed.entry.directory.swap(directory);
    listed.entry.path = prefix;
    listed.prefixLength = prefix.size();
    listed.head.text = listed.entry.path.data();
    listed.head.length = prefix.size();
    listed.head.rank = listing.directories.size() - 1;
    listing.scratch.assign(prefix.begin(), prefix.end());
    return listed;
}

void addFile(Listing& listing, ListedDirectory& directory, size_t& prefixDot, const char* name, size_t length)
{
    FoundFile file;
    file.name = listing.names.add(name, length);
    file.nameLength = length;
    file.directory = &directory;
    const std::string& prefix = prefixOf(directory);
    const size_t stem = stemLength(prefix, prefixDot, name, length);
    file.iconStem = iconExists(listing.scratch, prefix, name, stem) ? stem : noIcon;
    listing.files.add(file);
}

// Whether prefix + name is a directory; one that is not on the branch is added to subdirectories.
bool addSubdirectory(Listing& listing, const std::string& prefix, const char* name, size_t length,
                     std::vector<Subdirectory>& subdirectories)
{
    if (listing.scratch.size() <= prefix.size() + length)
        growScratch(listing.scratch, prefix.size() + length);
    char* path = &listing.scratch[0];
    std::memcpy(path + prefix.size(), name, length);
    path[prefix.size() + length] = '\0';
    Subdirectory found;
    if (!directoryIdentity(path, found.key.first, found.key.second))
        return false;
    if (std::find(listing.branch.begin(), listing.branch.end(), found.key) == listing.branch.end()) {
        found.name = listing.names.add(name, length);
        found.length = length;
        subdirectories.push_back(found);
    }
    return true;
}

// Lists the directory's files and returns its subdirectories not on the branch.
ListedDirectory* listDirectory(Listing& listing, std::string& directory,
                               std::vector<Subdirectory>& subdirectories)
{
    DirectoryReader reader(directory, "");
    if (!reader.isOpen())
        return 0;
    ListedDirectory& listed = addDirectory(listing, directory, reader.directoryPath());
    const std::string& prefix = prefixOf(listed);
    size_t prefixDot = notLookedFor;
    size_t length;
    while (const char* name = reader.nextName(length)) {
        if (isDotOrDotDot(name, length))
            continue;
        if (mayBeDirectory(reader.entryType()) && addSubdirectory(listing, prefix, name, length, subdirectories))
            continue;
        addFile(listing, listed, prefixDot, name, length);
    }
    return &listed;
}

// Walks the directory, taking its path over.
void walkDirectory(Listing& listing, std::string& directory)
{
    std::vector<Subdirectory> subdirectories;
    ListedDirectory* listed = listDirectory(listing, directory, subdirectories);
    if (listing.inPathOrder)
        std::sort(subdirectories.begin(), subdirectories.end(), PathOrder());
    for (size_t i = 0; i < subdirectories.size(); ++i) {
        const Subdirectory& found = subdirectories[i];
        const std::string& prefix = prefixOf(*listed);
        std::string path;
        path.reserve(prefix.size() + found.length);
        path.append(prefix).append(found.name, found.length);
        listing.branch.push_back(found.key);
        walkDirectory(listing, path);
        listing.branch.pop_back();
    }
    if (listed)
        listed->head.rankEnd = listing.directories.size();
}

void walkCard(Listing& listing, const std::string& directory)
{
    DirectoryKey top;
    if (directoryIdentity(directory, top.first, top.second))
        listing.branch.push_back(top);
    std::string path = directory;
    walkDirectory(listing, path);
}

// Builds the file's entry in its directory's entry and appends a copy.
void appendEntry(const FoundFile& file, std::vector<FileEntry>& cardFiles)
{
    ListedDirectory& listed = *file.directory;
    FileEntry& entry = listed.entry;
    entry.name.clear();
    entry.name.append(file.name, file.nameLength);
    entry.path.erase(listed.prefixLength).append(file.name, file.nameLength);
    entry.iconPath.clear();
    if (file.iconStem != noIcon)
        entry.iconPath.append(entry.path, 0, file.iconStem).append(".png");
    cardFiles.push_back(entry);
}

// Appends the entries of the listing's files in card order. The listing holds its
// directories in the order of their paths, ranked so, which most equal names keep.
void appendSorted(const Listing& listing, std::vector<FileEntry>& cardFiles)
{
    std::vector<SortItem> items(listing.files.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const FoundFile& file = listing.files[i];
        items[i].name = file.name;
        items[i].nameLength = file.nameLength;
        items[i].head = &file.directory->head;
    }
    const std::vector<size_t> order = cardOrderOf(items);
    cardFiles.reserve(cardFiles.size() + order.size());
    for (size_t i = 0; i < order.size(); ++i)
        appendEntry(listing.files[order[i]], cardFiles);
}

}

void scanDirectory(std::vector<FileEntry>& cardFiles, const std::string& directory)
{
    Listing listing(false);
    walkCard(listing, directory);
    cardFiles.reserve(cardFiles.size() + listing.files.size());
    for (size_t i = 0; i < listing.files.size(); ++i)
        appendEntry(listing.files[i], cardFiles);
}

void scanDirectorySorted(std::vector<FileEntry>& cardFiles, const std::string& directory)
{
    Listing listing(true);
    walkCard(listing, directory);
    appendSorted(listing, cardFiles);
}
