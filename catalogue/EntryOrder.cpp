// The byte order of names, and the sort of the card's list.
#include "catalogue/EntryOrder.h"

#include <algorithm>
#include <cstring>

namespace {

// Four bytes of a name from offset on as one number, zero-padded: comparing two
// of them orders names as those bytes do, since a name holds no zero byte.
Uint32 leadingBytes(const SortItem& item, size_t offset)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(item.name) + offset;
    if (item.nameLength >= offset + 4)
        return (Uint32(bytes[0]) << 24) | (Uint32(bytes[1]) << 16) | (Uint32(bytes[2]) << 8) | bytes[3];
    Uint32 lead = 0;
    for (size_t i = offset; i < offset + 4; ++i)
        lead = (lead << 8) | (i < item.nameLength ? bytes[i - offset] : 0);
    return lead;
}

// What the sort moves: the first eight bytes of the name decide most comparisons.
struct SortKey {
    Uint32 head;
    Uint32 next;
    size_t position;
};

class KeyOrder {
public:
    explicit KeyOrder(const std::vector<SortItem>& items) : items(&items) {}
    bool operator()(const SortKey& a, const SortKey& b) const
    {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        const SortItem& x = (*items)[a.position];
        const SortItem& y = (*items)[b.position];
        const int names = compareBytes(x.name, x.nameLength, y.name, y.nameLength);
        if (names != 0)
            return names < 0;
        return compareBytes(x.path, x.pathLength, y.path, y.pathLength) < 0;
    }

private:
    const std::vector<SortItem>* items;
};

SortItem itemOf(const FileEntry& file)
{
    SortItem item;
    item.name = file.name.data();
    item.nameLength = file.name.size();
    item.path = file.path.data();
    item.pathLength = file.path.size();
    return item;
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

std::vector<size_t> cardOrderOf(const std::vector<SortItem>& items)
{
    std::vector<SortKey> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        keys[i].head = leadingBytes(items[i], 0);
        keys[i].next = leadingBytes(items[i], 4);
        keys[i].position = i;
    }
    std::sort(keys.begin(), keys.end(), KeyOrder(items));
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].position;
    return order;
}

void sortByName(std::vector<FileEntry>& files)
{
    std::vector<SortItem> items(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        items[i] = itemOf(files[i]);
    const std::vector<size_t> order = cardOrderOf(items);
    // Each entry is moved once, by exchange: copying would duplicate every text.
    std::vector<FileEntry> arranged(files.size());
    for (size_t i = 0; i < order.size(); ++i)
        arranged[i].swap(files[order[i]]);
    files.swap(arranged);
}
