// The state file: the selected scheme and the list position, three lines.
#include "core/StateFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "config/StringMap.h"
#include "core/Paths.h"
#include "core/ReplacementFile.h"
#include "core/ShmFiles.h"
#include "core/Shell.h"

namespace {

const char stateComment[] = "# This is automatically generated and overwritten by Vaxil\n";

// strtol in base 10, held to the range of int so that every machine reads the same.
int indexValue(const std::string& text)
{
    const long value = std::strtol(text.c_str(), 0, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}

namespace {

// Whether the state file's line format gives the name back as written.
bool storableName(const std::string& name)
{
    return name.find('\n') == std::string::npos && (name.empty() || name[0] != ' ')
        && (name.empty() || name[name.size() - 1] != '\r');
}

}

void writeStateFile(const std::string& path, const std::string& schemeName, int index)
{
    // A name the file cannot hold must not forge lines; its scheme resumes on the main menu.
    const bool storable = storableName(schemeName);
    std::printf("Writing state file %s...", path.c_str());
    removeUnlessRegularFile(path);
    removeUnlessRegularFile(path + ".new");
    ReplacementFile state(path);
    if (!state.isOpen()) {
        std::puts("failed.");
        return;
    }
    std::fputs(stateComment, state.stream());
    std::fprintf(state.stream(), "scheme %s\n", storable ? schemeName.c_str() : "");
    std::fprintf(state.stream(), "index  %d\n", storable ? index : -1);
    if (!state.finish(0644, false) || !state.commit()) {
        std::puts("failed.");
        return;
    }
    std::puts("ok.");
}

void readStateFile(const std::string& path, std::string& schemeName, int& index)
{
    StringMap state;
    state.read(path);
    schemeName = state.get("scheme");
    const std::string indexText = state.get("index");
    index = indexText.empty() ? -1 : indexValue(indexText);
}

void Shell::readState(std::string& schemeName, int& index)
{
    readStateFile(stateFilePath, schemeName, index);
}

void Shell::writeState(const std::string& schemeName, int index)
{
    writeStateFile(stateFilePath, schemeName, index);
}
