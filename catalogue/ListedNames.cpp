// The names a directory listed, and what a case-folding lookup could find beyond them.
#include "catalogue/ListedNames.h"

#include <algorithm>

namespace {

bool isBeyondAscii(char byte)
{
    return static_cast<unsigned char>(byte) > 127;
}

char foldAscii(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

bool holdsByteBeyondAscii(const char* name, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (isBeyondAscii(name[i]))
            return true;
    }
    return false;
}

// FNV-1a of the name with ASCII folded: names within ASCII that fold equal have equal keys.
Uint32 foldedKey(const char* name, size_t length)
{
    Uint32 key = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        key ^= static_cast<unsigned char>(foldAscii(name[i]));
        key *= 16777619u;
    }
    return key;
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

bool anyMayBeOtherCase(const std::vector<NameText>& names, const char* name, size_t length)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (mayBeOtherCase(names[i], name, length))
            return true;
    }
    return false;
}

bool isHexDigit(char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F');
}

// The fewest characters the bytes could stand for; false on a dot.
bool countCharacters(const char* text, size_t length, size_t& count)
{
    count = 0;
    for (size_t i = 0; i < length; ++count) {
        if (text[i] == '.')
            return false;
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
    return true;
}

}

ListedNames::ListedNames() : complete(true) {}

void ListedNames::add(const char* name, size_t length)
{
    NameText listed;
    listed.text = name;
    listed.length = length;
    all.push_back(listed);
    if (holdsByteBeyondAscii(name, length))
        beyondAscii.push_back(listed);
    else
        asciiKeys.push_back(foldedKey(name, length));
}

void ListedNames::markIncomplete()
{
    complete = false;
}

void ListedNames::finish()
{
    std::sort(asciiKeys.begin(), asciiKeys.end());
}

bool ListedNames::mayHold(const char* name, size_t length) const
{
    if (!complete || mayBeShortName(name, length))
        return true;
    if (holdsByteBeyondAscii(name, length))
        return anyMayBeOtherCase(all, name, length);
    return std::binary_search(asciiKeys.begin(), asciiKeys.end(), foldedKey(name, length))
        || anyMayBeOtherCase(beyondAscii, name, length);
}

bool mayBeShortName(const char* name, size_t length)
{
    size_t dot = length;
    while (dot > 0 && name[dot - 1] != '.')
        --dot;
    const size_t baseLength = dot > 0 ? dot - 1 : length;
    size_t base;
    size_t extension = 0;
    if (!countCharacters(name, baseLength, base))
        return false;
    if (dot > 0)
        countCharacters(name + dot, length - dot, extension);
    return base <= 8 && extension <= 3;
}
