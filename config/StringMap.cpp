// StringMap: first occurrence wins.
#include "config/StringMap.h"

// Stores entries with insert, which leaves an existing key alone: "a 1" followed by "a 2" keeps
// "1".
void StringMap::addEntry(const std::string& key, const std::string& value)
{
    entries.insert(std::make_pair(key, value));
}

std::string StringMap::get(const std::string& key) const
{
    std::map<std::string, std::string>::const_iterator found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}
