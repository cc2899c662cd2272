// The values of a scheme's "list" key.
#include "catalogue/ListKind.h"

// Translates a scheme's "list" value to a kind and back by scanning one table from the top.
// Matching is exact, so "Recent" gives NoList.
const ListKindValue listKindValues[] = {
    { "recent", RecentList },
    { "favourites", FavouritesList },
    { "favorites", FavouritesList }
};

const unsigned int listKindValueCount = sizeof listKindValues / sizeof listKindValues[0];

ListKind listKindOf(const std::string& value)
{
    for (unsigned int i = 0; i < listKindValueCount; ++i) {
        if (value == listKindValues[i].value)
            return listKindValues[i].kind;
    }
    return NoList;
}

const char* listKindName(ListKind kind)
{
    for (unsigned int i = 0; i < listKindValueCount; ++i) {
        // The first matching row wins, so FavouritesList gives "favourites" and never "favorites".
        if (listKindValues[i].kind == kind)
            return listKindValues[i].value;
    }
    return "";
}
