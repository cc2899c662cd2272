// The names a directory listed, asked whether a lookup of some other name there could
// succeed. Only a "no" is certain: it spares the lookup.
#ifndef VAXIL_CATALOGUE_LISTEDNAMES_H
#define VAXIL_CATALOGUE_LISTEDNAMES_H

#include <cstddef>
#include <string>
#include <vector>

#include <SDL/SDL.h>

// A name held elsewhere.
struct NameText {
    const char* text;
    size_t length;
};

// A lookup on a case-folding file system (FAT) also finds another case of a listed
// name, per byte and at equal length (ASCII folded, bytes above 127 taken as possibly
// equal to any byte), and 8.3 short names, which no listing shows. So a name is
// ruled out only when it is not an 8.3 name and no listed name could be another
// case of it.
class ListedNames {
public:
    // Every name asked about will end with suffix: listed names that cannot end with
    // another case of it are not kept.
    explicit ListedNames(const std::string& suffix);
    // The names stay where they are while this is used.
    void add(const char* name, size_t length);
    // The listing ended early: nothing is ruled out.
    void markIncomplete();
    // After the last add, before mayHold.
    void finish();
    // False only when no lookup of the name in the listed directory can succeed.
    bool mayHold(const char* name, size_t length) const;

private:
    std::string suffix;
    bool complete;
    std::vector<NameText> kept;
    // When many are kept: the sorted folded hashes of those within ASCII, and the others.
    std::vector<Uint32> asciiKeys;
    std::vector<NameText> beyondAscii;
};

// Whether the name could be the long form of an 8.3 short name: at most eight
// characters before its last dot, none of them a dot, and at most three after it.
// A run of bytes above 127 counts as one character, and so does ":" with four
// hexadecimal digits (how a FAT driver may show a character it cannot convert).
bool mayBeShortName(const char* name, size_t length);

#endif
