// A scheme.txt checked line by line, with the shell's own reader.
#include "tools/check/DefinitionCheck.h"

#include <fstream>
#include <utility>
#include <vector>

#include "config/Dictionary.h"
#include "config/StringMap.h"
#include "tools/check/NearestName.h"

namespace {

// The text in without is a clause with no full stop, because it is put inside parentheses as well
// as at the end of a sentence.
struct SchemeKey {
    const char* key;
    const char* without;  // what the shell does when the key is missing
};

// Both lookups below work from this table, but the hint in reportUnknownKeys spells the four names
// out, so a change here must be made there too.
const SchemeKey schemeKeys[] = {
    {"name", "the main menu shows the directory name"},
    {"application", "the chosen file itself is started"},
    {"arguments", "the program gets the chosen file's path alone"},
    {"extension", "the scheme lists every file on the card"},
};

const std::string byteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string> knownKeys()
{
    std::vector<std::string> keys;
    for (const SchemeKey& known : schemeKeys)
        keys.push_back(known.key);
    return keys;
}

// The match is exact, so "Name" gives null and is left to the nearest-name hint. The result points
// into the static table and stays valid after key is gone.
const SchemeKey* findSchemeKey(const std::string& key)
{
    for (const SchemeKey& known : schemeKeys)
        if (key == known.key)
            return &known;
    return nullptr;
}

// Every entry of a dictionary file in file order, repeated keys included.
class EntryList : public Dictionary {
public:
    // Appending keeps a repeated key visible as several pairs, where a map would hold it once.
    void addEntry(const std::string& key, const std::string& value) override { entries.emplace_back(key, value); }

    std::vector<std::pair<std::string, std::string>> entries;
};

bool startsWithByteOrderMark(const std::string& path)
{
    // Binary mode hands over the bytes as they stand in the file.
    std::ifstream file(path, std::ios::binary);
    std::string start(byteOrderMark.size(), '\0');
    // A file that cannot be opened or has fewer than three bytes fails the read, which counts as
    // having no mark.
    return file.read(&start[0], static_cast<std::streamsize>(start.size())) && start == byteOrderMark;
}

bool markedKey(const std::string& key)
{
    // A key shorter than the mark compares as unequal, so no length test is needed.
    return key.compare(0, byteOrderMark.size(), byteOrderMark) == 0;
}

// The mark is invisible in most editors, so the problem names it and the key it hides.
void reportByteOrderMark(ReportWriter& report, const std::string& path, const StringMap& definition)
{
    if (!startsWithByteOrderMark(path))
        return;
    std::string text = "scheme.txt starts with a UTF-8 byte-order mark, which most editors do not show: the shell "
                       "reads it as part of the first line";
    for (const auto& entry : definition.entries) {
        // The mark becomes the start of the first key, so cutting its three bytes off shows which
        // key was meant.
        const SchemeKey* hidden = markedKey(entry.first) ? findSchemeKey(entry.first.substr(byteOrderMark.size()))
                                                          : nullptr;
        // If another line gives the same key without the mark, the shell does read it, and the
        // consequence of a missing key does not apply.
        if (hidden && !definition.entries.count(hidden->key))
            text += std::string(", so it does not read ") + hidden->key + " (without " + hidden->key + ", "
                    + hidden->without + ")";
    }
    report.problem(text + ": save the file without the mark (as UTF-8 without BOM, or as plain ASCII)");
}

void reportUnknownKeys(ReportWriter& report, const StringMap& definition)
{
    const std::vector<std::string> known = knownKeys();
    for (const auto& entry : definition.entries) {
        // A marked key already belongs to the problem from reportByteOrderMark; reporting it here
        // as well would count one mistake twice.
        if (findSchemeKey(entry.first) || markedKey(entry.first))
            continue;
        std::string text = "scheme.txt: " + quoted(entry.first) + " is not a key the shell reads";
        const std::string meant = nearestName(entry.first, known);
        if (meant.empty())
            text += " (it reads name, application, arguments and extension)";
        else
            text += didYouMean(entry.first, meant);
        // A misspelt "extention" beside a correct extension line costs nothing, so the consequence
        // is left out then. The lookup cannot give null, since meant was picked from the same
        // table.
        if (!meant.empty() && !definition.entries.count(meant))
            text += std::string(" Without ") + meant + ", " + findSchemeKey(meant)->without + ".";
        report.problem(text);
    }
}

// A key the shell reads that stands on several lines: it keeps the first line's value.
void reportRepeatedKeys(ReportWriter& report, const std::string& path, const StringMap& definition)
{
    // The definition holds one value for a key, so the file is read a second time into a list that
    // keeps the repeats.
    EntryList lines;
    lines.read(path);
    // Walking the definition rather than the lines reports a repeated key once, however many lines
    // it has.
    for (const auto& entry : definition.entries) {
        if (!findSchemeKey(entry.first))
            continue;
        std::vector<std::string> values;
        for (const auto& line : lines.entries)
            if (line.first == entry.first)
                values.push_back(line.second);
        if (values.size() < 2)
            continue;
        // With two lines the ignored value is quoted; with three the text says "3 times" and "the
        // others". The value in use comes from the definition, so it is what the shell's reader
        // really kept.
        const std::string ignored = values.size() == 2 ? "the other, " + quoted(values[1]) : "the others";
        report.problem("scheme.txt gives " + entry.first + " "
                       + (values.size() == 2 ? std::string("twice") : std::to_string(values.size()) + " times")
                       + ": the shell uses the first, " + quoted(entry.second) + ", and ignores " + ignored
                       + ": keep one " + entry.first + " line");
    }
}

}

void reportSchemeDefinition(ReportWriter& report, const std::string& path, const StringMap& definition)
{
    reportByteOrderMark(report, path, definition);
    reportUnknownKeys(report, definition);
    reportRepeatedKeys(report, path, definition);
}
