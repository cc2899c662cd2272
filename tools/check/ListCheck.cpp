// The list key of a scheme.txt.
#include "tools/check/ListCheck.h"

#include <string>
#include <vector>

#include "catalogue/SchemeCatalogue.h"
#include "tools/check/NearestName.h"

namespace {

const char* const unusedInLists[] = {"application", "arguments", "extension"};

std::string kindText(ListKind kind, const EntryList& list)
{
    const std::string entries = std::to_string(list.size())
        + (list.size() == 1 ? " entry" : " entries") + " in entries.txt";
    if (kind == RecentList)
        return "recent: the files started last, newest first (at most "
            + std::to_string(mostRecentEntries) + "); " + entries;
    return "favourites: the files added with START in any file browser; " + entries;
}

}

bool hasListKey(const Scheme& scheme)
{
    // The test is for presence, so a list key with an unknown or empty value still counts and
    // reportList can report it.
    return scheme.definition.entries.count("list") > 0;
}

bool reportList(ReportWriter& report, const Scheme& scheme, SchemeCatalogue& catalogue)
{
    const std::string value = scheme.definition.get("list");
    const ListKind kind = scheme.listKind();
    // The key is there but its value names no kind. The candidates for the hint come from
    // listKindValues, so a spelling added to that table is suggested without a change here.
    if (kind == NoList) {
        std::vector<std::string> values;
        for (unsigned int i = 0; i < listKindValueCount; ++i)
            values.push_back(listKindValues[i].value);
        const std::string meant = nearestName(value, values);
        report.problem("list: " + quoted(value) + " is no kind of list"
                       + (meant.empty() ? std::string(" (recent, favourites or favorites)") : didYouMean(value, meant))
                       + " The scheme lists the card's files like any other.");
        return false;
    }
    const EntryList& list = kind == RecentList ? catalogue.recent : catalogue.favourites;
    // The list knows the scheme that shows it, so another scheme of the same kind is a duplicate.
    // Addresses are compared: the caller must pass the catalogue's own object, as a copy would be
    // taken for a second list.
    if (list.scheme != &scheme) {
        report.problem(std::string("a second ") + listKindName(kind)
                       + " list: the shell leaves it out and shows the one in directory "
                       + list.scheme->directoryName);
        return false;
    }
    report.line("list: " + kindText(kind, list));
    for (const char* key : unusedInLists) {
        // A key counts as soon as it is present, even with an empty value. These problems do not
        // change the result, since the scheme is still shown as a list.
        if (scheme.definition.entries.count(key))
            report.problem(std::string("scheme.txt: ") + key
                           + " has no effect in a list scheme: each entry starts as its own scheme starts it");
    }
    return true;
}
