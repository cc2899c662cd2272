// Fuzz target: the dictionary reader, StringMap and ColorMap on any bytes,
// checked against a reading of the format written independently of the reader.
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "config/ColorMap.h"
#include "config/StringMap.h"

namespace {

// Reads the same bytes twice, once with the product's parser and once with referenceEntries, and
// aborts when the two disagree. The recorder is compared first, as a plain sequence of entries.
// The expected entries are then folded into maps and compared with what StringMap and ColorMap
// hold, which differ in whether the first or the last value of a repeated key wins.
typedef std::pair<std::string, std::string> Entry;

// Each dictionary fed from memory through the reader's own parse.
template <class Base>
class MemoryFed : public Base {
public:
    void feed(const std::string& bytes)
    {
        // The cast only satisfies fmemopen's signature; a stream opened for reading does not write
        // to the buffer.
        std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
        requireProperty(file != 0, "fmemopen opens the input");
        // Base is a template parameter, so parse is found only when named through this.
        this->parse(file);
        std::fclose(file);
    }
};

class RecordingDictionary : public Dictionary {
public:
    virtual void addEntry(const std::string& key, const std::string& value)
    {
        delivered.push_back(Entry(key, value));
    }
    // Keeps file order and repeated keys, both of which a map would lose.
    std::vector<Entry> delivered;
};

// What the reader can see: each 1023-byte block up to its first zero byte.
std::string textTheReaderSees(const std::string& bytes)
{
    std::string text;
    for (std::size_t block = 0; block < bytes.size(); block += 1023) {
        const std::string part = bytes.substr(block, 1023);
        // A zero byte at offset 3 hides the rest of its block, and the next block's text follows
        // directly, with no line break put between them.
        text += part.substr(0, part.find('\0'));
    }
    return text;
}

std::vector<Entry> referenceEntries(const std::string& bytes)
{
    std::vector<Entry> entries;
    std::istringstream lines(textTheReaderSees(bytes));
    std::string line;
    while (std::getline(lines, line)) {
        // Only one carriage return is dropped, so a line ending in two keeps the first.
        if (!line.empty() && line[line.size() - 1] == '\r')
            line.erase(line.size() - 1);
        // Searched after the carriage return is gone. A line that starts with a space has its
        // space at 0 and gives an entry with an empty key; a line with no space gives none.
        const std::size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos)
            continue;
        std::string value = line.substr(space + 1);
        // For a value of blanks only the search gives npos and erase clears it all: "k   v" gives
        // "v", and "k   " gives "".
        value.erase(0, value.find_first_not_of(' '));
        entries.push_back(Entry(line.substr(0, space), value));
    }
    return entries;
}

// Lets requireEqual print the entries, since visible takes a list of strings but no pairs. Each
// entry adds exactly two items, so equal lists mean equal entries.
std::vector<std::string> flattened(const std::vector<Entry>& entries)
{
    std::vector<std::string> list;
    for (const Entry& entry : entries) {
        list.push_back(entry.first);
        list.push_back(entry.second);
    }
    return list;
}

void checkEntryShape(const Entry& entry)
{
    const std::string& key = entry.first;
    const std::string& value = entry.second;
    // The explicit length 3 brings the zero byte into the set; without it the string would end
    // before that byte.
    if (key.find_first_of(std::string(" \n\0", 3)) != std::string::npos)
        reportBroken("a key holds no space, line feed or zero byte", "", visible(key));
    if (value.find_first_of(std::string("\n\0", 2)) != std::string::npos)
        reportBroken("a value holds no line feed or zero byte", "", visible(value));
    if (!value.empty() && value[0] == ' ')
        reportBroken("a value has no leading blank", "", visible(value));
}

void checkStringMap(const std::string& bytes, const std::vector<Entry>& entries)
{
    std::map<std::string, std::string> firstValues;
    for (const Entry& entry : entries)
        firstValues.insert(entry);
    MemoryFed<StringMap> strings;
    strings.feed(bytes);
    requireProperty(strings.entries == firstValues, "StringMap holds the first value of each key");
}

void checkColorMap(const std::string& bytes, const std::vector<Entry>& entries)
{
    std::map<std::string, Uint32> lastColors;
    // Assignment overwrites, so of the same two lines the colour of "2" remains.
    for (const Entry& entry : entries)
        lastColors[entry.first] = parseColor(entry.second);
    MemoryFed<ColorMap> colors;
    colors.feed(bytes);
    requireProperty(colors.colours == lastColors, "ColorMap holds the colour of the last value of each key");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty stream cannot be opened in memory, and it holds no entry anyway.
    if (size == 0)
        return 0;
    const std::string bytes = inputText(data, size);
    const std::vector<Entry> expected = referenceEntries(bytes);

    MemoryFed<RecordingDictionary> recorder;
    recorder.feed(bytes);
    requireEqual(flattened(expected), flattened(recorder.delivered),
                 "every entry is delivered in file order as the format reads");
    // These rules are checked on what the parser delivered, so they do not rest on the reference
    // reading.
    for (const Entry& entry : recorder.delivered)
        checkEntryShape(entry);

    checkStringMap(bytes, expected);
    checkColorMap(bytes, expected);
    return 0;
}
