// Reader of the line-oriented key/value text format shared by scheme.txt,
// colors.txt and the state file.
#ifndef VAXIL_CONFIG_DICTIONARY_H
#define VAXIL_CONFIG_DICTIONARY_H

#include <cstdio>
#include <string>

class Dictionary {
public:
    // Logs the attempt and fills the object from the file; a missing file, or
    // anything but a regular file, leaves it unchanged.
    void read(const std::string& path);
    // Receives each entry, in file order.
    virtual void addEntry(const std::string& key, const std::string& value);

protected:
    // Objects are always destroyed through their own type.
    ~Dictionary() {}
    void parse(std::FILE* file);
    // One line without its line feed and carriage return: an entry when it holds a space.
    void parseLine(const std::string& line);
};

#endif
