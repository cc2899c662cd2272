// Unknown scheme.txt keys, told with the key that was probably meant.
#include "tools/check/DefinitionCheck.h"

#include <string>
#include <vector>

#include "config/StringMap.h"
#include "tools/check/NearestName.h"

namespace {

struct SchemeKey {
    const char* key;
    const char* without;  // what the shell does when the key is missing
};

const SchemeKey schemeKeys[] = {
    {"name", "the main menu shows the directory name"},
    {"application", "the chosen file itself is started"},
    {"arguments", "the program gets the chosen file's path alone"},
    {"extension", "the scheme lists every file on the card"},
    {"list", "the scheme lists the card's files"},
};

std::vector<std::string> knownKeys()
{
    std::vector<std::string> keys;
    for (const SchemeKey& known : schemeKeys)
        keys.push_back(known.key);
    return keys;
}

const SchemeKey* findSchemeKey(const std::string& key)
{
    for (const SchemeKey& known : schemeKeys)
        if (key == known.key)
            return &known;
    return nullptr;
}

}

void reportUnknownSchemeKeys(ReportWriter& report, const StringMap& definition)
{
    const std::vector<std::string> known = knownKeys();
    for (const auto& entry : definition.entries) {
        if (findSchemeKey(entry.first))
            continue;
        std::string text = "scheme.txt: " + quoted(entry.first) + " is not a key the shell reads";
        const std::string meant = nearestName(entry.first, known);
        if (meant.empty())
            text += " (it reads name, application, arguments, extension and list)";
        else
            text += didYouMean(entry.first, meant);
        if (!meant.empty() && !definition.entries.count(meant))
            text += std::string(" Without ") + meant + ", " + findSchemeKey(meant)->without + ".";
        report.problem(text);
    }
}
