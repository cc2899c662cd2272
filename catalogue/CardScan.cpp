// The walk of the storage card: every non-directory becomes a file of the card list.
#include "catalogue/CardScan.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include "catalogue/DirectoryReader.h"
#include "catalogue/ListedNames.h"
#include "catalogue/PathFunctions.h"

namespace {

typedef std::pair<dev_t, ino_t> DirectoryKey;

// What one walk finds goes to files.
struct Listing {
    Listing(CardFiles& files, bool inPathOrder) : inPathOrder(inPathOrder), files(files) {}

    // Whether subdirectories are walked in the byte order of their paths, so that
    // the directories come in that order, rather than in listing order.
    bool inPathOrder;
    CardFiles& files;
    // The directories being walked, from the top down. Looking a directory up costs
    // its depth, which its path's length already exceeds.
    std::vector<DirectoryKey> branch;
    std::vector<char> scratch;  // the listed directory's prefix, then one path below it
    std::vector<char> icon;     // an icon's name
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

// Makes room in the buffer for a text of the given length and its terminator.
void grow(std::vector<char>& buffer, size_t length)
{
    if (buffer.size() <= length)
        buffer.resize(2 * (length + 1));
}

const char iconSuffix[] = ".png";

// Whether the first stem bytes of prefix + name followed by ".png" name an existing
// file. The scratch buffer starts with the prefix, and still does afterwards.
bool iconExists(std::vector<char>& scratch, const std::string& prefix, const char* name, size_t stem)
{
    grow(scratch, stem + sizeof iconSuffix);
    char* candidate = &scratch[0];
    if (stem > prefix.size())
        std::memcpy(candidate + prefix.size(), name, stem - prefix.size());
    std::memcpy(candidate + stem, iconSuffix, sizeof iconSuffix);
    const bool exists = fileExists(candidate);
    if (stem < prefix.size())
        std::memcpy(candidate + stem, prefix.data() + stem, prefix.size() - stem);
    return exists;
}

// The directory whose files have their icons tested, and what is known of it.
struct IconDirectory {
    explicit IconDirectory(const std::string& prefix)
        : prefix(prefix), prefixDot(notLookedFor), names(iconSuffix), searchable(NotAsked)
    {
    }

    enum Answer { NotAsked, Yes, No };

    const std::string& prefix;
    size_t prefixDot;
    ListedNames names;
    Answer searchable;
};

// One access() per directory, only once a listed icon would spare lookups. Like the
// icons' own lookups it checks the search permission of every directory on the path.
bool isSearchable(IconDirectory& directory)
{
    if (directory.searchable == IconDirectory::NotAsked)
        directory.searchable = access(directory.prefix.c_str(), X_OK) == 0 ? IconDirectory::Yes : IconDirectory::No;
    return directory.searchable == IconDirectory::Yes;
}

// The icon test of one file. An icon in the listed directory is not looked up when the
// listing rules it out or surely finds it: on FAT each lookup reads the directory from
// its start.
bool hasIcon(Listing& listing, IconDirectory& directory, const NameText& file)
{
    const std::string& prefix = directory.prefix;
    const size_t stem = stemLength(prefix, directory.prefixDot, file.text, file.length);
    if (stem >= prefix.size()) {
        const size_t iconLength = stem - prefix.size() + sizeof iconSuffix - 1;
        grow(listing.icon, iconLength);
        std::memcpy(&listing.icon[0], file.text, stem - prefix.size());
        std::memcpy(&listing.icon[stem - prefix.size()], iconSuffix, sizeof iconSuffix - 1);
        if (!directory.names.mayHold(&listing.icon[0], iconLength))
            return false;
        // A longer path makes access() fail with ENAMETOOLONG.
        if (stem + sizeof iconSuffix <= PATH_MAX && directory.names.holdsAsListed(&listing.icon[0], iconLength)
            && isSearchable(directory))
            return true;
    }
    return iconExists(listing.scratch, prefix, file.text, stem);
}

// Whether prefix + name is a directory; one that is not on the branch is added to subdirectories.
bool addSubdirectory(Listing& listing, const std::string& prefix, const char* name, size_t length,
                     std::vector<Subdirectory>& subdirectories)
{
    grow(listing.scratch, prefix.size() + length);
    char* path = &listing.scratch[0];
    std::memcpy(path + prefix.size(), name, length);
    path[prefix.size() + length] = '\0';
    Subdirectory found;
    if (!directoryIdentity(path, found.key.first, found.key.second))
        return false;
    if (std::find(listing.branch.begin(), listing.branch.end(), found.key) == listing.branch.end()) {
        found.name = name;
        found.length = length;
        subdirectories.push_back(found);
    }
    return true;
}

// Lists the directory's files and returns its subdirectories not on the branch, and
// its prefix; false when it cannot be opened.
bool listDirectory(Listing& listing, const std::string& directory, std::string& prefix, size_t& listed,
                   std::vector<Subdirectory>& subdirectories)
{
    DirectoryReader reader(directory, "");
    if (!reader.isOpen())
        return false;
    prefix = reader.directoryPath();
    listed = listing.files.addDirectory(listing.files.keep(prefix.data(), prefix.size()), prefix.size(),
                                        directory.size());
    listing.scratch.assign(prefix.begin(), prefix.end());
    IconDirectory icons(prefix);
    std::vector<NameText> files;
    size_t length;
    while (const char* found = reader.nextName(length)) {
        if (isDotOrDotDot(found, length))
            continue;
        const NameText name = {listing.files.keep(found, length), length};
        icons.names.add(name.text, length, reader.entryType());
        if (!mayBeDirectory(reader.entryType()) || !addSubdirectory(listing, prefix, name.text, length, subdirectories))
            files.push_back(name);
    }
    if (reader.failed())
        icons.names.markIncomplete();
    icons.names.finish();
    for (size_t i = 0; i < files.size(); ++i)
        listing.files.addFile(files[i].text, files[i].length, listed, hasIcon(listing, icons, files[i]));
    return true;
}

void walkDirectory(Listing& listing, const std::string& directory)
{
    std::vector<Subdirectory> subdirectories;
    std::string prefix;
    size_t listed;
    if (!listDirectory(listing, directory, prefix, listed, subdirectories))
        return;
    if (listing.inPathOrder)
        std::sort(subdirectories.begin(), subdirectories.end(), PathOrder());
    for (size_t i = 0; i < subdirectories.size(); ++i) {
        const Subdirectory& found = subdirectories[i];
        std::string path;
        path.reserve(prefix.size() + found.length);
        path.append(prefix).append(found.name, found.length);
        listing.branch.push_back(found.key);
        walkDirectory(listing, path);
        listing.branch.pop_back();
    }
    listing.files.endDirectory(listed);
}

void walkCard(Listing& listing, const std::string& directory)
{
    DirectoryKey top;
    if (directoryIdentity(directory, top.first, top.second))
        listing.branch.push_back(top);
    walkDirectory(listing, directory);
}

}

void scanDirectory(std::vector<FileEntry>& cardFiles, const std::string& directory)
{
    CardFiles files;
    Listing listing(files, false);
    walkCard(listing, directory);
    cardFiles.reserve(cardFiles.size() + files.size());
    for (size_t i = 0; i < files.size(); ++i)
        cardFiles.push_back(files[i]);
}

void scanDirectorySorted(CardFiles& cardFiles, const std::string& directory)
{
    Listing listing(cardFiles, true);
    walkCard(listing, directory);
    cardFiles.sortInCardOrder();
}
