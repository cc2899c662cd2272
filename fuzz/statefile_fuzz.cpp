// Fuzz target: a written state file is its three lines and reads back as what
// was written for every scheme name the line format can hold; any other name
// reads back as no scheme at all, never as another one.
// Input: four bytes of index, then the scheme name up to its first zero byte
// (no display name can hold one).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "FuzzSupport.h"
#include "core/StateFile.h"

namespace {

const char stateComment[] = "# This is automatically generated and overwritten by Vaxil\n";

std::string stateDirectory;
std::string statePath;

void removeStateDirectory()
{
    unlink(statePath.c_str());
    rmdir(stateDirectory.c_str());
}

std::string fileContents(const std::string& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The line "scheme NAME" gives NAME back unless it holds a line feed, or the
// reader takes a final carriage return or leading blanks off it.
bool lineCanHold(const std::string& name)
{
    return name.find('\n') == std::string::npos && name.compare(0, 1, " ") != 0
        && (name.empty() || name[name.size() - 1] != '\r');
}

// Comment, "scheme " and a name without line feed, "index  " and a decimal number.
bool isThreeLineStateFile(const std::string& contents)
{
    const std::size_t schemeLine = std::strlen(stateComment);
    const std::size_t indexLine = contents.find('\n', schemeLine) + 1;
    if (contents.compare(0, schemeLine, stateComment) != 0 || indexLine == 0
        || contents.compare(schemeLine, 7, "scheme ") != 0 || contents.compare(indexLine, 7, "index  ") != 0)
        return false;
    const std::string number = contents.substr(indexLine + 7);
    char* end = 0;
    std::strtol(number.c_str(), &end, 10);
    return end != number.c_str() && std::string(end) == "\n" && number.size() > 1
        && number.find_first_of(" +") == std::string::npos;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceStandardOutput();
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/vaxil-fuzz-state-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    stateDirectory = pattern;
    statePath = stateDirectory + "/state";
    std::atexit(removeStateDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int index = -1;
    if (size >= sizeof index) {
        std::memcpy(&index, data, sizeof index);
        data += sizeof index;
        size -= sizeof index;
    }
    const std::string name = zeroSeparatedFields(inputText(data, size))[0];
    writeStateFile(statePath, name, index);

    const std::string contents = fileContents(statePath);
    if (!isThreeLineStateFile(contents))
        reportBroken("the state file is its three lines", "", visible(contents));
    requireProperty(access((statePath + ".new").c_str(), F_OK) != 0,
                    "no temporary file is left beside the state file");

    std::string readName = "unset";
    int readIndex = 12345;
    readStateFile(statePath, readName, readIndex);
    if (lineCanHold(name)) {
        requireEqual(name, readName, "a name the line can hold reads back unchanged");
        requireEqual(index, readIndex, "the index reads back unchanged");
    } else {
        requireEqual(std::string(), readName, "a name the line cannot hold reads back as no scheme");
    }
    return 0;
}
