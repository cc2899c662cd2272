// The dictionary reader: whole file into memory, then one entry per line.
#include "config/Dictionary.h"

#include "config/RegularFile.h"

namespace {

// Loads a whole text file into memory, cuts it into lines and passes each key and value to the
// virtual addEntry, where a derived class decides how to store them and what a repeated key does.
std::string readAllUpToZeroBytes(std::FILE* file)
{
    std::string buffer;
    char block[1023];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
        size_t length = 0;
        // A zero byte drops only the rest of its block: with one at offset 100, reading resumes at
        // offset 1023.
        while (length < count && block[length] != '\0')
            ++length;
        buffer.append(block, length);
    }
    return buffer;
}

}

void Dictionary::read(const std::string& path)
{
    std::printf("Reading dictionary %s... ", path.c_str());
    std::FILE* file = openRegularFile(path);
    if (!file) {
        std::puts("not found.");
        return;
    }
    std::puts("ok.");
    parse(file);
    std::fclose(file);
}

void Dictionary::addEntry(const std::string&, const std::string&)
{
}

void Dictionary::parse(std::FILE* file)
{
    const std::string buffer = readAllUpToZeroBytes(file);
    size_t lineStart = 0;
    while (lineStart < buffer.size()) {
        size_t lineEnd = buffer.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = buffer.size();
        size_t length = lineEnd - lineStart;
        // The length test keeps an empty line from looking at the character before its start.
        if (length > 0 && buffer[lineEnd - 1] == '\r')
            --length;
        // Only a "#" in the first column marks a comment; " #x" becomes an empty key with value
        // "#x".
        if (length > 0 && buffer[lineStart] != '#')
            parseLine(std::string(buffer, lineStart, length));
        lineStart = lineEnd + 1;
    }
}

void Dictionary::parseLine(const std::string& line)
{
    const size_t space = line.find(' ');
    if (space == std::string::npos)
        return;
    // Only the blanks before the value are skipped: "a  b c " gives "a" and "b c ".
    size_t valueStart = line.find_first_not_of(' ', space);
    if (valueStart == std::string::npos)
        valueStart = line.size();
    addEntry(line.substr(0, space), line.substr(valueStart));
}
