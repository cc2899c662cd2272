// The card's files, kept compact.
#include "catalogue/CardFiles.h"

#include <algorithm>
#include <cstring>

#include "catalogue/PathFunctions.h"

namespace {

// A text longer than this gets a block of exactly its own length.
const size_t textBlockBytes = 65536;

}

// With no room left, the first text of at least one byte allocates the first block.
TextStore::TextStore() : free(0), room(0) {}

// Every pointer that add returned dies with the store.
TextStore::~TextStore()
{
    for (size_t i = 0; i < blocks.size(); ++i)
        delete[] blocks[i];
}

// Copies the text without a terminator, so callers must keep its length beside the pointer.
const char* TextStore::add(const char* text, size_t length)
{
    // A text is never split: with 10 bytes left, a 12-byte text starts a new block, the 10 stay
    // unused, and 65524 remain afterwards.
    if (room < length) {
        room = std::max(textBlockBytes, length);
        // Growing this vector moves only the block pointers, not the characters, so texts handed
        // out earlier stay valid.
        blocks.push_back(new char[room]);
        free = blocks.back();
    }
    char* stored = free;
    std::memcpy(stored, text, length);
    free += length;
    room -= length;
    return stored;
}

CardFiles::CardFiles() {}

size_t CardFiles::size() const
{
    return files.size();
}

bool CardFiles::empty() const
{
    return files.empty();
}

// The reference lasts only until another directory is added, which may move the vector's elements.
const SortHead& CardFiles::headOf(size_t position) const
{
    return directories[files[position].head];
}

FileEntry CardFiles::operator[](size_t position) const
{
    const SortItem& file = files[position];
    const SortHead& head = headOf(position);
    FileEntry entry;
    entry.name.assign(file.name, file.nameLength);
    appendPath(position, entry.path);
    // The head's length counts the trailing slash, so the directory's own length is kept apart:
    // "/card/music/" has 12 bytes, its directory 11.
    entry.directory.assign(head.text, directoryLengths[file.head]);
    // The flag was settled when the file was added, so no file is looked up here.
    if (icons[position]) {
        const size_t stem = extensionStart(entry.path);
        entry.iconPath.reserve(stem + 4);
        entry.iconPath.append(entry.path, 0, stem).append(".png");
    }
    return entry;
}

// Appends to what path already holds, reserving once for both parts.
void CardFiles::appendPath(size_t position, std::string& path) const
{
    const SortItem& file = files[position];
    const SortHead& head = headOf(position);
    path.reserve(path.size() + head.length + file.nameLength);
    path.append(head.text, head.length).append(file.name, file.nameLength);
}

std::string CardFiles::path(size_t position) const
{
    std::string path;
    appendPath(position, path);
    return path;
}

bool CardFiles::nameEndsWith(size_t position, const std::string& suffix) const
{
    const SortItem& file = files[position];
    return endsWith(file.name, file.nameLength, suffix.data(), suffix.size());
}

bool CardFiles::pathEndsWith(size_t position, const std::string& suffix) const
{
    const SortItem& file = files[position];
    if (suffix.size() <= file.nameLength)
        return endsWith(file.name, file.nameLength, suffix.data(), suffix.size());
    // The suffix reaches back into the directory: for "music/a.mp3" and the name "a.mp3", the last
    // 6 bytes of the head must be "music/" and the whole name must match the rest.
    const size_t inHead = suffix.size() - file.nameLength;
    const SortHead& head = headOf(position);
    return endsWith(head.text, head.length, suffix.data(), inHead)
        && std::memcmp(file.name, suffix.data() + inHead, file.nameLength) == 0;
}

namespace {

// The byte order of two names whose first `common` bytes are known to be equal; common
// becomes the length of their common beginning.
int compareNamesFrom(const char* a, size_t aLength, const char* b, size_t bLength, size_t& common)
{
    // On entry, common must not exceed either length, since the bytes before it are skipped
    // unread.
    const size_t shorter = std::min(aLength, bLength);
    size_t i = common;
    while (i < shorter && a[i] == b[i])
        ++i;
    common = i;
    // Bytes compare as unsigned, so those from 0x80 up sort after ASCII even where char is signed.
    if (i < shorter)
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    // When one name begins the other, the shorter comes first.
    return aLength == bLength ? 0 : aLength < bLength ? -1 : 1;
}

}  // namespace

// Between files of equal names, the order of their paths: the directory first.
int CardFiles::compareBeyondName(size_t position, const char* path, size_t pathLength) const
{
    const SortItem& file = files[position];
    const SortHead& head = headOf(position);
    const size_t inHead = std::min(head.length, pathLength);
    const int byHead = std::memcmp(head.text, path, inHead);
    // A path that ends inside a matching head is shorter than the file's path, so the file comes
    // after it.
    if (byHead != 0 || pathLength < head.length)
        return byHead != 0 ? byHead : 1;
    // The head matched in full, so the name meets the rest of the path: for "/card/x" against
    // "/card/a/x", "x" is compared with "a/x".
    return compareBytes(file.name, file.nameLength, path + head.length, pathLength - head.length);
}

// No path is built: each step compares the name, and the path only among equal names.
// Every name between the two bounds begins as both bounds do as far as they both agree
// with the one sought, so each step compares only the bytes beyond that.
bool CardFiles::find(const char* path, size_t pathLength, size_t& position) const
{
    // The search is bounded by pathLength, so the path needs no terminator. Without a slash the
    // whole path is the name.
    const void* slash = memrchr(path, '/', pathLength);
    const char* name = slash ? static_cast<const char*>(slash) + 1 : path;
    const size_t nameLength = path + pathLength - name;
    size_t low = 0;
    size_t high = files.size();
    size_t commonLow = 0;   // with the name before low
    size_t commonHigh = 0;  // with the name at high
    bool found = false;     // whether the file at high is the one
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const SortItem& file = files[middle];
        // Seeking "moon" between "metal" (1 byte shared) and "moonlit" (4 shared), every name
        // between begins with "m", so comparing starts at the second byte.
        size_t common = std::min(commonLow, commonHigh);
        int order = compareNamesFrom(file.name, file.nameLength, name, nameLength, common);
        if (order == 0)
            order = compareBeyondName(middle, path, pathLength);
        if (order < 0) {
            low = middle + 1;
            commonLow = common;
        } else {
            high = middle;
            commonHigh = common;
            // A match does not end the loop: the search narrows on towards the first of equal
            // paths.
            found = order == 0;
        }
    }
    // Without a match this is where the path would belong, which is size() when it sorts after
    // every file.
    position = low;
    return found;
}

// Only the last directory is compared, so files added directory by directory share one stored
// prefix, while returning to an earlier directory stores it again.
void CardFiles::add(const std::string& directory, const std::string& name, bool hasIcon)
{
    const std::string prefix = directory + "/";
    const SortHead* last = directories.empty() ? 0 : &directories.back();
    if (!last || last->length != prefix.size() || std::memcmp(last->text, prefix.data(), prefix.size()) != 0) {
        addDirectory(keep(prefix.data(), prefix.size()), prefix.size(), directory.size());
        // Added in no particular order: every head has the same rank, so paths compare by bytes.
        directories.back().rank = 0;
        directories.back().rankEnd = 0;
    }
    addFile(keep(name.data(), name.size()), name.size(), directories.size() - 1, hasIcon);
}

const char* CardFiles::keep(const char* text, size_t length)
{
    return texts.add(text, length);
}

// Stores the pointer as it is, so prefix must come from keep. Both vectors grow together and share
// the returned index.
size_t CardFiles::addDirectory(const char* prefix, size_t prefixLength, size_t directoryLength)
{
    SortHead head;
    head.text = prefix;
    head.length = prefixLength;
    head.nameFollows = true;
    // The range from rank up to rankEnd covers only this directory at first: the third one gets 2
    // and 3.
    head.rank = directories.size();
    head.rankEnd = directories.size() + 1;
    directories.push_back(head);
    directoryLengths.push_back(directoryLength);
    return directories.size() - 1;
}

void CardFiles::endDirectory(size_t directory)
{
    // Must follow the last directory below this one: if the third directory has two below it, its
    // range becomes 2 to 5.
    directories[directory].rankEnd = directories.size();
}

void CardFiles::addFile(const char* name, size_t length, size_t directory, bool hasIcon)
{
    SortItem file;
    file.name = name;
    // Lengths and directory indexes are narrowed to 32 bits to keep the item small.
    file.nameLength = static_cast<Uint32>(length);
    file.head = static_cast<Uint32>(directory);
    files.push_back(file);
    icons.push_back(hasIcon);
}

void CardFiles::sortInCardOrder()
{
    std::vector<SortItem> arranged;
    std::vector<bool> arrangedIcons(files.size());
    {
        const std::vector<Uint32> order = cardOrderOf(files, directories);
        arranged.reserve(files.size());
        for (size_t i = 0; i < order.size(); ++i) {
            // The order lists old positions: with 2, 0, 1 the third file comes first. Its icon
            // flag moves along, and its head index still holds because the directories stay put.
            arranged.push_back(files[order[i]]);
            arrangedIcons[i] = icons[order[i]];
        }
    }
    files.swap(arranged);
    icons.swap(arrangedIcons);
}
