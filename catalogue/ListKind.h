// The kinds of list a list scheme shows instead of the card's files.
#ifndef VAXIL_CATALOGUE_LISTKIND_H
#define VAXIL_CATALOGUE_LISTKIND_H

#include <string>

// What a scheme's "list" key makes of it.
enum ListKind { NoList, RecentList, FavouritesList };

// The values of the "list" key and the kind each makes; a kind's first value is its name.
struct ListKindValue {
    const char* value;
    ListKind kind;
};
extern const ListKindValue listKindValues[];
extern const unsigned int listKindValueCount;

// "recent", "favourites" or "favorites"; NoList for anything else.
ListKind listKindOf(const std::string& value);
// "recent" or "favourites"; empty for NoList.
const char* listKindName(ListKind kind);

#endif
