// The names a directory listed, asked whether a lookup of a name there could succeed,
// and whether it surely does: either answer spares the lookup.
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

// A listed name, and whether a lookup of exactly it finds an entry.
struct KeptName {
    NameText name;
    bool foundAsListed;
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
    // The names stay where they are while this is used; type is the listing's
    // (DT_UNKNOWN when it gives none).
    void add(const char* name, size_t length, unsigned char type);
    // The listing ended early: nothing is ruled out.
    void markIncomplete();
    // After the last add, before mayHold and holdsAsListed.
    void finish();
    // False only when no lookup of the name in the listed directory can succeed.
    bool mayHold(const char* name, size_t length) const;
    // True when the name was listed byte for byte, as an entry of known type that is not
    // a link, and holds only printable ASCII other than "?" and ":" (what a FAT driver
    // shows for a character it cannot convert): then a lookup of it in the listed
    // directory finds an entry, provided the directory can be searched.
    bool holdsAsListed(const char* name, size_t length) const;

private:
    // A kept name's folded hash, and where it is kept.
    struct NameKey {
        Uint32 key;
        Uint32 index;
        bool operator<(const NameKey& other) const { return key < other.key; }
    };

    std::vector<NameKey>::const_iterator firstWithKey(Uint32 key) const;

    std::string suffix;
    bool complete;
    std::vector<KeptName> kept;
    // When many are kept: the sorted keys of those within ASCII, and the others.
    std::vector<NameKey> asciiKeys;
    std::vector<KeptName> beyondAscii;
};

// Whether the name could be the long form of an 8.3 short name: at most eight
// characters before its last dot, none of them a dot, and at most three after it.
// A run of bytes above 127 counts as one character, and so does ":" with four
// hexadecimal digits (how a FAT driver may show a character it cannot convert).
bool mayBeShortName(const char* name, size_t length);

#endif
