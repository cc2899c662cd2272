// The kinds of list a list scheme shows instead of the card's files.
#ifndef VAXIL_CATALOGUE_LISTKIND_H
#define VAXIL_CATALOGUE_LISTKIND_H

#include <string>

// What a scheme's "list" key makes of it.
enum ListKind { NoList, RecentList, FavouritesList };

// "recent", "favourites" or "favorites"; NoList for anything else.
ListKind listKindOf(const std::string& value);

#endif
