// Dictionary kept as text; the first occurrence of a key wins.
#ifndef VAXIL_CONFIG_STRINGMAP_H
#define VAXIL_CONFIG_STRINGMAP_H

#include <map>
#include <string>

#include "config/Dictionary.h"

class StringMap : public Dictionary {
public:
    virtual void addEntry(const std::string& key, const std::string& value);
    // The stored value, or "" when the key is absent.
    std::string get(const std::string& key) const;

    std::map<std::string, std::string> entries;
};

#endif
