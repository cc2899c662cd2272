// The console code's includes run down the floors (config/, catalogue/, ui/,
// core/ from the bottom), up only through the narrow headers a lower floor may
// read, and never in a loop.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> floors = {"config", "catalogue", "ui", "core"};

// What a lower floor may read from a higher one: header and the floor reading it.
const std::map<std::string, std::set<std::string>> narrowHeaders = {
    {"core/PendingLaunch.h", {"catalogue"}},
    {"core/ExecutableDirectory.h", {"catalogue"}},
};

int floorOf(const std::string& path)
{
    const std::string folder = path.substr(0, path.find('/'));
    for (size_t i = 0; i < floors.size(); ++i) {
        if (floors[i] == folder)
            return static_cast<int>(i);
    }
    return -1;
}

// Each console file (relative to the source tree) with the project files it includes.
std::map<std::string, std::vector<std::string>> consoleIncludes(const std::string& root)
{
    static const std::regex include("^\\s*#\\s*include\\s*\"([^\"]+)\"");
    std::map<std::string, std::vector<std::string>> includes;
    for (const std::string& folder : floors) {
        for (const auto& entry : fs::directory_iterator(root + "/" + folder)) {
            const std::string extension = entry.path().extension();
            if (extension != ".h" && extension != ".cpp")
                continue;
            const std::string file = folder + "/" + entry.path().filename().string();
            std::ifstream in(entry.path());
            std::vector<std::string>& list = includes[file];
            std::smatch match;
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, match, include))
                    list.push_back(match[1]);
            }
        }
    }
    return includes;
}

// Where an include breaks the floors; empty when it keeps them.
std::string floorFault(const std::string& file, const std::string& included)
{
    const int from = floorOf(file);
    const int to = floorOf(included);
    if (to < 0)
        return file + " includes " + included + ", which is no console file";
    if (to <= from)
        return "";
    const auto narrow = narrowHeaders.find(included);
    if (narrow != narrowHeaders.end() && narrow->second.count(floors[from]))
        return "";
    return file + " includes " + included + " from a higher floor";
}

// A file and its header are one unit: Name.cpp and Name.h.
std::string unitOf(const std::string& file)
{
    return file.substr(0, file.rfind('.'));
}

using Graph = std::map<std::string, std::set<std::string>>;

Graph unitGraph(const std::map<std::string, std::vector<std::string>>& includes)
{
    Graph graph;
    for (const auto& file : includes) {
        graph[unitOf(file.first)];
        for (const std::string& included : file.second) {
            if (unitOf(included) != unitOf(file.first))
                graph[unitOf(file.first)].insert(unitOf(included));
        }
    }
    return graph;
}

// The units of one loop, first repeated at the end; empty when there is none.
std::vector<std::string> findLoop(const Graph& graph)
{
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        state[unit] = 1;
        path.push_back(unit);
        const auto edges = graph.find(unit);
        if (edges != graph.end()) {
            for (const std::string& next : edges->second) {
                if (state[next] == 1) {
                    loop.assign(std::find(path.begin(), path.end(), next), path.end());
                    loop.push_back(next);
                    return true;
                }
                if (state[next] == 0 && visit(next))
                    return true;
            }
        }
        path.pop_back();
        state[unit] = 2;
        return false;
    };
    for (const auto& unit : graph) {
        if (state[unit.first] == 0 && visit(unit.first))
            return loop;
    }
    return {};
}

std::string joined(const std::vector<std::string>& units)
{
    std::string text;
    for (const std::string& unit : units)
        text += (text.empty() ? "" : " -> ") + unit;
    return text;
}

}  // namespace

TEST(IncludeRule, IncludesRunDownTheFloorsOrThroughANarrowHeader)
{
    const auto includes = consoleIncludes(VAXIL_SOURCE_DIR);
    ASSERT_GT(includes.size(), 40u);
    for (const auto& file : includes) {
        for (const std::string& included : file.second) {
            const std::string fault = floorFault(file.first, included);
            EXPECT_TRUE(fault.empty()) << fault;
        }
    }
    // What a narrow header offers stands on its own.
    for (const auto& narrow : narrowHeaders) {
        ASSERT_TRUE(includes.count(narrow.first)) << narrow.first;
        EXPECT_TRUE(includes.at(narrow.first).empty()) << narrow.first << " includes project files";
    }
}

TEST(IncludeRule, NoUnitsIncludeEachOtherInALoop)
{
    const std::vector<std::string> loop = findLoop(unitGraph(consoleIncludes(VAXIL_SOURCE_DIR)));
    EXPECT_TRUE(loop.empty()) << joined(loop);
}

TEST(IncludeRule, FindsAFloorBrokenAndALoop)
{
    EXPECT_NE("", floorFault("ui/MainMenu.cpp", "core/SystemShell.h"));
    EXPECT_NE("", floorFault("catalogue/Scheme.cpp", "core/Launch.h"));
    EXPECT_NE("", floorFault("ui/Input.cpp", "core/PendingLaunch.h"));
    EXPECT_EQ("", floorFault("catalogue/Scheme.cpp", "core/PendingLaunch.h"));
    EXPECT_EQ("", floorFault("core/Shell.cpp", "config/ColorMap.h"));
    const Graph graph = unitGraph({{"core/Launch.cpp", {"core/Launch.h", "core/Startup.h"}},
                                   {"core/Startup.h", {}},
                                   {"core/Startup.cpp", {"core/Startup.h", "core/Launch.h"}}});
    EXPECT_EQ("core/Launch -> core/Startup -> core/Launch", joined(findLoop(graph)));
}
