// The byte order of names, and the sort of the card's list.
#include "catalogue/EntryOrder.h"

#include <algorithm>
#include <cstring>

namespace {

// The sort moves keys that hold eight bytes of a name at a time. A radix sort
// (a comparison sort for few keys) orders them by the first eight; each run that
// shares those is then sorted by the next eight, and so on, until only equal names
// remain, which their paths order. Keys that agree keep the order of their items,
// which the caller may give in the order of the paths to spare most of that last step.
const size_t keyBytes = 8;
// The radix sort takes 11 bits of the key at a time: six passes cover its 64.
const unsigned int digitBits = 11;
const size_t digitCount = 1 << digitBits;
const size_t passCount = 6;
// Fewer keys than this are sorted by comparison: the radix sort's counts cost more.
const size_t radixKeys = 4096;
// Runs of at most this many keys are sorted by insertion, which costs less for so few.
const ptrdiff_t fewKeys = 32;

// Eight bytes of an item's name from some depth on, zero-padded, as a number whose
// order is the bytes' order, and the item's position.
struct SortKey {
    Uint64 bytes;
    size_t position;
};

// The items to be sorted, with the heads their paths begin with.
class SortList {
public:
    SortList(const std::vector<SortItem>& items, const std::vector<SortHead>& heads)
        : items(&items), heads(&heads)
    {
    }
    const SortItem& operator[](size_t position) const { return (*items)[position]; }
    const SortHead& headOf(const SortItem& item) const { return (*heads)[item.head]; }

private:
    const std::vector<SortItem>* items;
    const std::vector<SortHead>* heads;
};

// Zero padding keeps the order: a name never sorts before its own beginning.
void loadKey(SortKey& key, const SortItem& item, size_t depth)
{
    Uint64 bytes = 0;
    if (item.nameLength >= depth + keyBytes)
        std::memcpy(&bytes, item.name + depth, keyBytes);
    else if (item.nameLength > depth)
        std::memcpy(&bytes, item.name + depth, item.nameLength - depth);
    key.bytes = SDL_SwapBE64(bytes);
}

// The order of the keys' bytes, then of their items.
struct KeyOrder {
    bool operator()(const SortKey& a, const SortKey& b) const
    {
        if (a.bytes != b.bytes)
            return a.bytes < b.bytes;
        return a.position < b.position;
    }
};

unsigned int digitOf(const SortKey& key, size_t pass)
{
    return static_cast<unsigned int>(key.bytes >> (digitBits * pass)) & (digitCount - 1);
}

// Moves the keys from source to target in the order of one of their digits,
// keeping the order of keys that share it; counts says how many hold each value.
// slots has room for digitCount places.
void distribute(const std::vector<SortKey>& source, std::vector<SortKey>& target, size_t pass,
                const size_t* counts, SortKey** slots)
{
    SortKey* slot = &target[0];
    for (size_t digit = 0; digit < digitCount; ++digit) {
        slots[digit] = slot;
        slot += counts[digit];
    }
    const unsigned int shift = digitBits * pass;
    const SortKey* end = &source[0] + source.size();
    for (const SortKey* key = &source[0]; key != end; ++key)
        *slots[(key->bytes >> shift) & (digitCount - 1)]++ = *key;
}

// Adds the key's six digits to the counts of their values, digitCount per pass.
void countDigits(const SortKey& key, size_t* counts)
{
    const Uint64 bytes = key.bytes;
    const Uint64 mask = digitCount - 1;
    ++counts[bytes & mask];
    ++counts[digitCount + ((bytes >> digitBits) & mask)];
    ++counts[2 * digitCount + ((bytes >> (2 * digitBits)) & mask)];
    ++counts[3 * digitCount + ((bytes >> (3 * digitBits)) & mask)];
    ++counts[4 * digitCount + ((bytes >> (4 * digitBits)) & mask)];
    ++counts[5 * digitCount + (bytes >> (5 * digitBits))];
}

// Orders the keys by their bytes, keeping the order of equal ones: one stable pass
// per digit, the lowest first; a digit that every key shares needs no pass.
void radixSort(std::vector<SortKey>& keys)
{
    std::vector<size_t> counts(passCount * digitCount);
    for (size_t i = 0; i < keys.size(); ++i)
        countDigits(keys[i], &counts[0]);
    std::vector<SortKey> spare(keys.size());
    std::vector<SortKey*> slots(digitCount);
    for (size_t pass = 0; pass < passCount; ++pass) {
        const size_t* passCounts = &counts[pass * digitCount];
        if (passCounts[digitOf(keys[0], pass)] == keys.size())
            continue;
        distribute(keys, spare, pass, passCounts, &slots[0]);
        keys.swap(spare);
    }
}

// One text held in two pieces, read from the front.
struct JoinedText {
    const char* piece[2];
    size_t length[2];
};

JoinedText pathOf(const SortItem& item, const SortHead& head)
{
    JoinedText path;
    path.piece[0] = head.text;
    path.length[0] = head.length;
    path.piece[1] = item.name;
    path.length[1] = head.nameFollows ? item.nameLength : 0;
    return path;
}

// compareBytes of two texts held in pieces.
int compareJoined(JoinedText a, JoinedText b)
{
    size_t i = 0;
    size_t j = 0;
    for (;;) {
        while (i < 2 && a.length[i] == 0)
            ++i;
        while (j < 2 && b.length[j] == 0)
            ++j;
        if (i == 2 || j == 2)
            return (i == 2 ? 0 : 1) - (j == 2 ? 0 : 1);
        const size_t count = std::min(a.length[i], b.length[j]);
        const int bytes = std::memcmp(a.piece[i], b.piece[j], count);
        if (bytes != 0)
            return bytes;
        a.piece[i] += count;
        a.length[i] -= count;
        b.piece[j] += count;
        b.length[j] -= count;
    }
}

// The byte order of the paths. Ranked heads of which neither begins the other
// differ within both heads, so their ranks decide.
int comparePaths(const SortItem& a, const SortHead& aHead, const SortItem& b, const SortHead& bHead)
{
    if (aHead.rank != bHead.rank) {
        const bool aFirst = aHead.rank < bHead.rank;
        const SortHead& lower = aFirst ? aHead : bHead;
        const SortHead& higher = aFirst ? bHead : aHead;
        if (higher.rank >= lower.rankEnd)
            return aFirst ? -1 : 1;
    }
    return compareJoined(pathOf(a, aHead), pathOf(b, bHead));
}

// Card order of items whose names hold the same bytes, but for zero bytes at the end.
class EqualNameOrder {
public:
    explicit EqualNameOrder(const SortList& items) : items(&items) {}
    bool operator()(const SortKey& a, const SortKey& b) const
    {
        const SortItem& x = (*items)[a.position];
        const SortItem& y = (*items)[b.position];
        if (x.nameLength != y.nameLength)
            return x.nameLength < y.nameLength;
        return comparePaths(x, items->headOf(x), y, items->headOf(y)) < 0;
    }

private:
    const SortList* items;
};

bool anyNameLonger(const SortKey* begin, const SortKey* end, const SortList& items, size_t length)
{
    for (const SortKey* key = begin; key != end; ++key) {
        if (items[key->position].nameLength > length)
            return true;
    }
    return false;
}

// Whether keys of items with equal names stand in card order already: each one's
// head ranked above the head before it, and not beginning with it.
bool inPathOrder(const SortKey* begin, const SortKey* end, const SortList& items)
{
    for (const SortKey* key = begin + 1; key < end; ++key) {
        const SortItem& before = items[key[-1].position];
        const SortItem& item = items[key->position];
        const SortHead& beforeHead = items.headOf(before);
        const SortHead& head = items.headOf(item);
        if (item.nameLength != before.nameLength || head.rank < beforeHead.rankEnd
            || head.rank <= beforeHead.rank)
            return false;
    }
    return true;
}

// Keys that stand in the order of their items, put in the order of their bytes
// without moving equal ones past each other, as KeyOrder would put them.
void insertionSort(SortKey* begin, SortKey* end)
{
    for (SortKey* next = begin + 1; next < end; ++next) {
        const SortKey key = *next;
        SortKey* slot = next;
        for (; slot != begin && key.bytes < slot[-1].bytes; --slot)
            *slot = slot[-1];
        *slot = key;
    }
}

void sortRuns(SortKey* begin, SortKey* end, const SortList& items, size_t depth);

// Puts in card order keys whose names agree on their first depth bytes.
void sortRun(SortKey* begin, SortKey* end, const SortList& items, size_t depth)
{
    if (!anyNameLonger(begin, end, items, depth)) {
        if (!inPathOrder(begin, end, items))
            std::sort(begin, end, EqualNameOrder(items));
        return;
    }
    for (SortKey* key = begin; key != end; ++key)
        loadKey(*key, items[key->position], depth);
    if (end - begin <= fewKeys)
        insertionSort(begin, end);
    else
        std::sort(begin, end, KeyOrder());
    sortRuns(begin, end, items, depth);
}

// Keys in the order of their names' bytes from depth to depth + 8, put in card
// order: each run that shares those bytes is sorted by the bytes that follow.
void sortRuns(SortKey* begin, SortKey* end, const SortList& items, size_t depth)
{
    SortKey* start = begin;
    for (SortKey* key = begin + 1; key < end; ++key) {
        if (key->bytes == start->bytes)
            continue;
        if (key - start > 1)
            sortRun(start, key, items, depth + keyBytes);
        start = key;
    }
    if (end - start > 1)
        sortRun(start, end, items, depth + keyBytes);
}

SortHead headOf(const FileEntry& file)
{
    SortHead head;
    head.text = file.path.data();
    head.length = file.path.size();
    head.nameFollows = false;
    head.rank = 0;
    head.rankEnd = 0;
    return head;
}

}

int compareBytes(const char* a, size_t aLength, const char* b, size_t bLength)
{
    // memcmp compares the bytes as unsigned char, whatever the sign of char.
    const int bytes = std::memcmp(a, b, std::min(aLength, bLength));
    if (bytes != 0 || aLength == bLength)
        return bytes;
    return aLength < bLength ? -1 : 1;
}

int compareBytes(const std::string& a, const std::string& b)
{
    return compareBytes(a.data(), a.size(), b.data(), b.size());
}

bool nameOrder(const FileEntry& a, const FileEntry& b)
{
    return compareBytes(a.name, b.name) < 0;
}

bool cardOrder(const FileEntry& a, const FileEntry& b)
{
    const int names = compareBytes(a.name, b.name);
    if (names != 0)
        return names < 0;
    return compareBytes(a.path, b.path) < 0;
}

std::vector<Uint32> cardOrderOf(const std::vector<SortItem>& files, const std::vector<SortHead>& heads)
{
    const SortList items(files, heads);
    std::vector<Uint32> order(files.size());
    if (files.empty())
        return order;
    std::vector<SortKey> keys(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        loadKey(keys[i], items[i], 0);
        keys[i].position = i;
    }
    if (keys.size() < radixKeys)
        std::sort(keys.begin(), keys.end(), KeyOrder());
    else
        radixSort(keys);
    sortRuns(&keys[0], &keys[0] + keys.size(), items, 0);
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = static_cast<Uint32>(keys[i].position);
    return order;
}

void sortByName(std::vector<FileEntry>& files)
{
    std::vector<SortHead> heads(files.size());
    std::vector<SortItem> items(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        heads[i] = headOf(files[i]);
        items[i].name = files[i].name.data();
        items[i].nameLength = static_cast<Uint32>(files[i].name.size());
        items[i].head = static_cast<Uint32>(i);
    }
    const std::vector<Uint32> order = cardOrderOf(items, heads);
    // Each entry is moved once, by exchange: copying would duplicate every text.
    std::vector<FileEntry> arranged(files.size());
    for (size_t i = 0; i < order.size(); ++i)
        arranged[i].swap(files[order[i]]);
    files.swap(arranged);
}
