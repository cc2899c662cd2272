// The walk of the storage card: every non-directory becomes a FileEntry.
#include "catalogue/CardScan.h"

#include <cstring>
#include <set>
#include <utility>

#include <dirent.h>

#include "catalogue/DirectoryReader.h"
#include "catalogue/EntryOrder.h"
#include "catalogue/PathFunctions.h"

namespace {

typedef std::pair<dev_t, ino_t> DirectoryKey;

// One file found, its texts kept in the listing's buffer until its entry is built.
struct FoundFile {
    size_t pathStart;
    size_t pathLength;
    size_t nameLength;
    size_t directory;   // position in Listing::directories
    size_t iconStem;    // length of the path's part that ".png" follows in its icon path
    bool hasIcon;
};

// What one walk finds, kept compact: one allocation per entry text is made only
// when the entries are built.
struct Listing {
    std::string paths;  // every file's path, one after the other
    std::vector<std::string> directories;
    std::vector<FoundFile> files;
    std::set<DirectoryKey> branch;    // the directories being walked, from the top down
    std::vector<char> iconCandidate;  // reused so that the icon test allocates nothing
};

struct Subdirectory {
    std::string path;
    DirectoryKey key;
};

// Only these types can turn out to be directories; any other is listed without a stat.
bool mayBeDirectory(unsigned char type)
{
    return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

bool isDotOrDotDot(const std::string& name)
{
    return name[0] == '.' && (name.size() == 1 || (name.size() == 2 && name[1] == '.'));
}

// The length of stripExtension(prefix + name), from where the last dots of both lie.
size_t stemLength(size_t prefixLength, size_t prefixDot, const std::string& name)
{
    for (size_t i = name.size(); i > 0; --i) {
        if (name[i - 1] == '.')
            return prefixLength + i - 1;
    }
    return prefixDot < prefixLength ? prefixDot : prefixLength + name.size();
}

// Whether the first stem bytes of path followed by ".png" name an existing file.
bool iconExists(std::vector<char>& candidate, const char* path, size_t stem)
{
    static const char suffix[] = ".png";
    if (candidate.size() < stem + sizeof suffix)
        candidate.resize(2 * (stem + sizeof suffix));
    std::memcpy(&candidate[0], path, stem);
    std::memcpy(&candidate[stem], suffix, sizeof suffix);
    return fileExists(&candidate[0]);
}

void addFile(Listing& listing, const std::string& prefix, size_t prefixDot, const std::string& name)
{
    FoundFile file;
    file.pathStart = listing.paths.size();
    file.pathLength = prefix.size() + name.size();
    file.nameLength = name.size();
    file.directory = listing.directories.size() - 1;
    listing.paths.append(prefix).append(name);
    const size_t stem = stemLength(prefix.size(), prefixDot, name);
    const char* path = listing.paths.data() + file.pathStart;
    file.iconStem = stem;
    file.hasIcon = iconExists(listing.iconCandidate, path, stem);
    listing.files.push_back(file);
}

// Lists the directory's files and returns its subdirectories not on the branch.
void listDirectory(Listing& listing, const std::string& directory,
                   std::vector<Subdirectory>& subdirectories)
{
    DirectoryReader reader(directory, "");
    if (!reader.isOpen())
        return;
    listing.directories.push_back(directory);
    const std::string& prefix = reader.directoryPath();
    const size_t prefixDot = extensionStart(prefix);
    std::string name;
    while (reader.next(name)) {
        if (isDotOrDotDot(name))
            continue;
        if (mayBeDirectory(reader.entryType())) {
            Subdirectory found;
            found.path = reader.entryPath(name);
            if (directoryIdentity(found.path, found.key.first, found.key.second)) {
                if (listing.branch.count(found.key) == 0)
                    subdirectories.push_back(found);
                continue;
            }
        }
        addFile(listing, prefix, prefixDot, name);
    }
}

void walkDirectory(Listing& listing, const std::string& directory)
{
    std::vector<Subdirectory> subdirectories;
    listDirectory(listing, directory, subdirectories);
    for (size_t i = 0; i < subdirectories.size(); ++i) {
        listing.branch.insert(subdirectories[i].key);
        walkDirectory(listing, subdirectories[i].path);
        listing.branch.erase(subdirectories[i].key);
    }
}

void walkCard(Listing& listing, const std::string& directory)
{
    DirectoryKey top;
    if (directoryIdentity(directory, top.first, top.second))
        listing.branch.insert(top);
    walkDirectory(listing, directory);
}

void buildEntry(const Listing& listing, const FoundFile& file, FileEntry& entry)
{
    const char* path = listing.paths.data() + file.pathStart;
    entry.name.assign(path + file.pathLength - file.nameLength, file.nameLength);
    entry.path.assign(path, file.pathLength);
    entry.directory = listing.directories[file.directory];
    if (file.hasIcon)
        entry.iconPath.assign(path, file.iconStem).append(".png");
}

// Appends the entries of the listing's files, in the order of the positions given.
void appendEntries(const Listing& listing, const std::vector<size_t>& order,
                   std::vector<FileEntry>& cardFiles)
{
    const size_t first = cardFiles.size();
    cardFiles.resize(first + order.size());
    for (size_t i = 0; i < order.size(); ++i)
        buildEntry(listing, listing.files[order[i]], cardFiles[first + i]);
}

std::vector<size_t> walkOrder(const Listing& listing)
{
    std::vector<size_t> order(listing.files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    return order;
}

std::vector<size_t> sortedOrder(const Listing& listing)
{
    std::vector<SortItem> items(listing.files.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const FoundFile& file = listing.files[i];
        items[i].path = listing.paths.data() + file.pathStart;
        items[i].pathLength = file.pathLength;
        items[i].name = items[i].path + file.pathLength - file.nameLength;
        items[i].nameLength = file.nameLength;
    }
    return cardOrderOf(items);
}

}

void scanDirectory(std::vector<FileEntry>& cardFiles, const std::string& directory)
{
    Listing listing;
    walkCard(listing, directory);
    appendEntries(listing, walkOrder(listing), cardFiles);
}

void scanDirectorySorted(std::vector<FileEntry>& cardFiles, const std::string& directory)
{
    Listing listing;
    walkCard(listing, directory);
    appendEntries(listing, sortedOrder(listing), cardFiles);
}
