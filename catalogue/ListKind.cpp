// The values of a scheme's "list" key.
#include "catalogue/ListKind.h"

ListKind listKindOf(const std::string& value)
{
    if (value == "recent")
        return RecentList;
    if (value == "favourites" || value == "favorites")
        return FavouritesList;
    return NoList;
}
