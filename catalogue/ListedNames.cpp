// The names a directory listed, and what a case-folding lookup could find beyond them.
#include "catalogue/ListedNames.h"

#include <algorithm>
#include <cstring>

#include <dirent.h>

namespace {

bool isBeyondAscii(char byte)
{
    return static_cast<unsigned char>(byte) > 127;
}

char foldAscii(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// The byte in each of a word's eight places.
Uint64 repeated(unsigned int byte)
{
    const Uint32 four = byte * 0x01010101u;
    return (static_cast<Uint64>(four) << 32) | four;
}

// Up to eight bytes of the text, zero-padded: a whole word is one load.
Uint64 loadWord(const char* text, size_t length)
{
    Uint64 word = 0;
    if (length >= 8) {
        std::memcpy(&word, text, 8);
        return word;
    }
    for (size_t i = 0; i < length; ++i)
        word |= static_cast<Uint64>(static_cast<unsigned char>(text[i])) << (8 * i);
    return word;
}

// foldAscii on each of the word's bytes at once.
Uint64 foldWord(Uint64 word)
{
    const Uint64 low = word & repeated(0x7f);
    const Uint64 fromA = low + repeated(0x80 - 'A');
    const Uint64 pastZ = low + repeated(0x80 - 'Z' - 1);
    const Uint64 upper = fromA & ~pastZ & ~word & repeated(0x80);
    return word | (upper >> 2);
}

// A hash of the name with ASCII folded, eight bytes at a time: names within ASCII that
// fold equal have equal keys. Also tells whether the name holds a byte above 127.
Uint32 foldedKey(const char* name, size_t length, bool& beyondAscii)
{
    Uint64 hash = length;
    Uint64 bytes = 0;
    for (size_t i = 0; i < length; i += 8) {
        const Uint64 word = loadWord(name + i, length - i);
        bytes |= word;
        hash = (hash ^ foldWord(word)) * ((static_cast<Uint64>(0x9e3779b9u) << 32) | 0x7f4a7c15u);
        hash ^= hash >> 29;
    }
    beyondAscii = (bytes & repeated(0x80)) != 0;
    return static_cast<Uint32>(hash ^ (hash >> 32));
}

bool mayBeOtherCase(const NameText& listed, const char* name, size_t length)
{
    if (listed.length != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char a = listed.text[i];
        const char b = name[i];
        if (!isBeyondAscii(a) && !isBeyondAscii(b) && foldAscii(a) != foldAscii(b))
            return false;
    }
    return true;
}

bool anyMayBeOtherCase(const std::vector<KeptName>& names, const char* name, size_t length)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (mayBeOtherCase(names[i].name, name, length))
            return true;
    }
    return false;
}

bool isListedAs(const KeptName& listed, const char* name, size_t length)
{
    return listed.foundAsListed && listed.name.length == length && std::memcmp(listed.name.text, name, length) == 0;
}

// Whether a FAT driver shows the name as it is stored, so that a lookup of it finds it.
bool isShownAsStored(const char* name, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const char byte = name[i];
        if (byte < ' ' || byte > '~' || byte == '?' || byte == ':')
            return false;
    }
    return true;
}

// A lookup of a listed link follows it, and an entry of unknown type may be one.
bool isFoundAsListed(const char* name, size_t length, unsigned char type)
{
    return type != DT_UNKNOWN && type != DT_LNK && isShownAsStored(name, length);
}

bool isHexDigit(char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F');
}

bool holdsByteBeyondAscii(const char* text, size_t length)
{
    Uint64 bytes = 0;
    for (size_t i = 0; i < length; i += 8)
        bytes |= loadWord(text + i, length - i);
    return (bytes & repeated(0x80)) != 0;
}

// Whether the bytes hold no dot and could stand for at most most characters. Only a
// text beyond ASCII or with a ":" can stand for fewer characters than it has bytes.
bool fewCharacters(const char* text, size_t length, size_t most)
{
    if (std::memchr(text, '.', length))
        return false;
    if (length <= most)
        return true;
    if (!std::memchr(text, ':', length) && !holdsByteBeyondAscii(text, length))
        return false;
    size_t count = 0;
    for (size_t i = 0; i < length; ++count) {
        if (isBeyondAscii(text[i])) {
            while (i < length && isBeyondAscii(text[i]))
                ++i;
        } else if (text[i] == ':' && i + 4 < length && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])
                   && isHexDigit(text[i + 3]) && isHexDigit(text[i + 4])) {
            i += 5;
        } else {
            ++i;
        }
    }
    return count <= most;
}

// Up to this many kept names are compared one by one; more are looked up by key.
const size_t fewNames = 16;

}

ListedNames::ListedNames(const std::string& suffix) : suffix(suffix), complete(true) {}

void ListedNames::add(const char* name, size_t length, unsigned char type)
{
    if (length < suffix.size())
        return;
    const NameText end = {suffix.data(), suffix.size()};
    if (!mayBeOtherCase(end, name + length - suffix.size(), suffix.size()))
        return;
    const KeptName listed = {{name, length}, isFoundAsListed(name, length, type)};
    kept.push_back(listed);
}

void ListedNames::markIncomplete()
{
    complete = false;
}

void ListedNames::finish()
{
    if (kept.size() <= fewNames)
        return;
    for (size_t i = 0; i < kept.size(); ++i) {
        bool beyond;
        const NameKey key = {foldedKey(kept[i].name.text, kept[i].name.length, beyond), static_cast<Uint32>(i)};
        if (beyond)
            beyondAscii.push_back(kept[i]);
        else
            asciiKeys.push_back(key);
    }
    std::sort(asciiKeys.begin(), asciiKeys.end());
}

std::vector<ListedNames::NameKey>::const_iterator ListedNames::firstWithKey(Uint32 key) const
{
    const NameKey probe = {key, 0};
    return std::lower_bound(asciiKeys.begin(), asciiKeys.end(), probe);
}

bool ListedNames::mayHold(const char* name, size_t length) const
{
    if (!complete || mayBeShortName(name, length))
        return true;
    if (kept.size() <= fewNames)
        return anyMayBeOtherCase(kept, name, length);
    bool beyond;
    const Uint32 key = foldedKey(name, length, beyond);
    if (beyond)
        return anyMayBeOtherCase(kept, name, length);
    const std::vector<NameKey>::const_iterator first = firstWithKey(key);
    return (first != asciiKeys.end() && first->key == key) || anyMayBeOtherCase(beyondAscii, name, length);
}

bool ListedNames::holdsAsListed(const char* name, size_t length) const
{
    if (kept.size() <= fewNames) {
        for (size_t i = 0; i < kept.size(); ++i) {
            if (isListedAs(kept[i], name, length))
                return true;
        }
        return false;
    }
    bool beyond;
    const Uint32 key = foldedKey(name, length, beyond);
    for (std::vector<NameKey>::const_iterator i = firstWithKey(key); i != asciiKeys.end() && i->key == key; ++i) {
        if (isListedAs(kept[i->index], name, length))
            return true;
    }
    return false;
}

bool mayBeShortName(const char* name, size_t length)
{
    size_t dot = length;
    while (dot > 0 && name[dot - 1] != '.')
        --dot;
    if (dot == 0)
        return fewCharacters(name, length, 8);
    return fewCharacters(name, dot - 1, 8) && fewCharacters(name + dot, length - dot, 3);
}
