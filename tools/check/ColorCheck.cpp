// Colour values read the shell's way, and what each one does on screen.
#include "tools/check/ColorCheck.h"

#include <cstdio>
#include <map>
#include <vector>

#include "catalogue/PathFunctions.h"
#include "catalogue/Scheme.h"
#include "config/ColorKeys.h"
#include "config/ColorMap.h"
#include "config/Dictionary.h"
#include "config/ResourcePath.h"
#include "tools/check/NearestName.h"

namespace {

// Reports the colours in force and the settings in colors.txt that cannot work. The colours come
// from ColorMap, while ColorTexts reads the same file again as text, so that a problem can quote
// what the author wrote. reportSharedColors goes through the whole key table, reportSchemeColors
// only through the keys marked browser, telling own values from shared ones. When the file exists,
// both finish with reportBrokenValues.
std::string fallbackText(const ColorKey& key)
{
    return "built-in " + colorText(key.fallback)
           + (key.fallback == 0 && !key.text ? " (draws nothing)" : "");
}

// A colors.txt as text: the value last given to each key, the one ColorMap keeps.
class ColorTexts : public Dictionary {
public:
    // Assignment lets a repeated key replace the earlier value; insert would keep the first one.
    virtual void addEntry(const std::string& key, const std::string& value) { texts[key] = value; }

    std::map<std::string, std::string> texts;
};

bool hexDigits(const std::string& text)
{
    // The empty text needs its own test, as it holds no wrong character either.
    return !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// The eight digits the author probably meant ("#7FD4FF" gives 7FD4FFFF), or "".
std::string meantColor(std::string text)
{
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.erase(0, 2);
    // Alpha is added once the prefix is gone: "0x102030" becomes 102030FF. "#FFF" has only three
    // digits left and gives no suggestion.
    if (hexDigits(text) && text.size() == 6)
        text += "FF";
    // A value that parses to 0 would read as unset again, so it is not suggested.
    if (!hexDigits(text) || text.size() != 8 || parseColor(text) == 0)
        return "";
    // Going through the number and back writes the digits in upper case.
    return colorText(parseColor(text));
}

// The form colors.txt wants, with meant (eight digits, or "" when not known) to write.
std::string expectedForm(const std::string& meant)
{
    return "a colour is eight hexadecimal digits RRGGBBAA without \"#\" (alpha FF is opaque)"
           + (meant.empty() ? std::string() : ": write " + meant);
}

std::string unknownKeyText(const std::string& key)
{
    std::vector<std::string> known;
    for (unsigned int i = 0; i < colorKeyCount; ++i)
        known.push_back(colorKeys[i].key);
    const std::string meant = nearestName(key, known);
    return quoted(key) + " is not a colour key the shell reads" + (meant.empty() ? "" : didYouMean(key, meant));
}

// Values in the colors.txt at path that cannot work: keys no screen reads, values
// read as unset, invisible boxes.
void reportBrokenValues(ReportWriter& report, const std::string& path)
{
    ColorTexts file;
    file.read(path);
    for (const auto& entry : file.texts) {
        const ColorKey* key = findColorKey(entry.first.c_str());
        const Uint32 value = parseColor(entry.second);
        const std::string setting = "colors.txt: " + entry.first + " " + quoted(entry.second);
        // The order of these tests matters. An unknown key is a null pointer, which the later
        // branches would dereference, and a value of 0 also has alpha 00, so it must be taken as
        // unset first. In the last branch 0A142400 leads to the suggestion 0A1424FF.
        if (!key)
            report.problem("colors.txt: " + unknownKeyText(entry.first));
        else if (value == 0)
            report.problem(setting + " reads as unset, so " + fallbackText(*key) + " is used: "
                           + expectedForm(meantColor(entry.second)));
        else if ((value & 0xFF) == 0 && !key->text)
            report.problem(setting + " has alpha 00, so what it fills is invisible: "
                           + expectedForm(colorText(value | 0xFF)));
    }
}

}

std::string colorText(Uint32 color)
{
    // Eight digits and the closing zero byte; %08X keeps leading zeros, so 0x0A1424FF is written
    // 0A1424FF.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned int>(color));
    return text;
}

void reportSharedColors(ReportWriter& report, const ColorMap& shared)
{
    const std::string path = resourcePath("_", "colors.txt");
    // Without the file, one line replaces the list of keys, as each would be reported as not set.
    if (!fileExists(path)) {
        report.line("colors.txt: none: every colour is the built-in fallback");
        return;
    }
    unsigned int set = 0;
    for (unsigned int i = 0; i < colorKeyCount; ++i) {
        const ColorKey& key = colorKeys[i];
        if (shared.colours.count(key.key))
            ++set;
        else
            report.line(std::string("colour ") + key.key + " not set: " + fallbackText(key)
                        + " for " + key.drawnWith);
    }
    report.line("colors.txt: " + std::to_string(set) + " of " + std::to_string(colorKeyCount)
                + " colour keys set");
    reportBrokenValues(report, path);
}

void reportSchemeColors(ReportWriter& report, Scheme& scheme)
{
    const std::string path = resourcePath(scheme.directoryName, "colors.txt");
    // This map serves only to tell the scheme's own keys from shared ones, and stays empty when
    // there is no file. The colours shown come from getColors.
    ColorMap own;
    if (fileExists(path))
        own.read(path);
    const ColorMap& effective = scheme.getColors();
    for (unsigned int i = 0; i < colorKeyCount; ++i) {
        const ColorKey& key = colorKeys[i];
        // Keys that the browser does not use are passed over here; the loop below gives a hint
        // when the scheme sets one.
        if (!key.browser)
            continue;
        // The default of 0 marks a colour as not set, and the line then names the built-in
        // fallback instead of a source.
        const Uint32 value = effective.get(key.key, 0);
        const char* source = own.colours.count(key.key) ? "own " : "shared ";
        report.line(std::string(key.key) + ": " + (value ? source + colorText(value) : fallbackText(key)));
    }
    for (const auto& entry : own.colours) {
        const ColorKey* key = findColorKey(entry.first.c_str());
        // Unknown keys are skipped, since reportBrokenValues reports them as problems.
        if (key && !key->browser)
            report.hint("colors.txt: " + entry.first
                        + " has no effect here: the main menu and the popups use the shared colours");
    }
    if (fileExists(path))
        reportBrokenValues(report, path);
}
