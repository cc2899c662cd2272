// Colour values read the shell's way, and what each one does on screen.
#include "tools/check/ColourCheck.h"

#include <cstdio>

#include "catalogue/PathFunctions.h"
#include "catalogue/Scheme.h"
#include "config/ColorMap.h"
#include "config/ColourKeys.h"
#include "config/ResourcePath.h"

namespace {

// The file browser takes these from its scheme's table; the other screens use "_" only.
bool browserKey(const std::string& key)
{
    return key == "background_color" || key == "filelist_text" || key == "filelist_focus";
}

// Text colours ignore alpha; boxes and outlines blend with it.
bool textKey(const std::string& key)
{
    return key == "text_color" || key == "version_color" || key == "filelist_text"
           || key == "filelist_focus" || key == "popupmenu_text" || key == "popup_text";
}

// A fallback of 0 gets the remark that it draws nothing unless the key is a text key: text ignores
// alpha, so 00000000 there still draws.
std::string fallbackText(const ColourKey& key)
{
    return "built-in " + colourText(key.fallback) + (key.fallback == 0 && !textKey(key.key)
                                                         ? " (draws nothing)" : "");
}

// Values in file that cannot work: keys no screen reads, values read as unset, invisible boxes.
void reportBrokenValues(ReportWriter& report, const ColorMap& table, const std::string& file)
{
    for (const auto& entry : table.colours) {
        const ColourKey* key = findColourKey(entry.first.c_str());
        // The tests exclude one another, so an entry yields one problem at most. Alpha is the
        // lowest byte: for a box key 00000000 is told as unset, FF000000 as invisible, and
        // FF000001 passes. For a text key FF000000 passes too.
        if (!key)
            report.problem(file + ": " + quoted(entry.first) + " is not a colour key the shell reads");
        else if (entry.second == 0)
            report.problem(file + ": " + entry.first + " reads as unset: " + fallbackText(*key)
                           + " is used");
        else if ((entry.second & 0xFF) == 0 && !textKey(entry.first))
            report.problem(file + ": " + entry.first + " has alpha 00: what it fills is invisible");
    }
}

}

std::string colourText(Uint32 colour)
{
    // Eight digits and the closing null. The zero padding keeps the width fixed, so 0xFF is
    // written as 000000FF.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned int>(colour));
    return text;
}

void reportSharedColours(ReportWriter& report, const ColorMap& shared, bool fileFound)
{
    // Without the file the loop below would name all the keys as unset, so one line stands for
    // them.
    if (!fileFound) {
        report.line("colors.txt: none: every colour is the built-in fallback");
        return;
    }
    unsigned int set = 0;
    for (unsigned int i = 0; i < colourKeyCount; ++i) {
        const ColourKey& key = colourKeys[i];
        // Presence counts here, not the value: a key given as 0 adds to the total and is then
        // reported by reportBrokenValues as reading as unset.
        if (shared.colours.count(key.key))
            ++set;
        else
            report.line(std::string("colour ") + key.key + " not set: " + fallbackText(key)
                        + " for " + key.drawnWith);
    }
    report.line("colors.txt: " + std::to_string(set) + " of " + std::to_string(colourKeyCount)
                + " colour keys set");
    reportBrokenValues(report, shared, "colors.txt");
}

void reportSchemeColours(ReportWriter& report, Scheme& scheme)
{
    const std::string path = resourcePath(scheme.directoryName, "colors.txt");
    // This table stays empty when the scheme has no colors.txt, so no key is called "own" and the
    // two passes at the end write nothing.
    ColorMap own;
    if (fileExists(path))
        own.read(path);
    const ColorMap& effective = scheme.getColors();
    for (unsigned int i = 0; i < colourKeyCount; ++i) {
        const ColourKey& key = colourKeys[i];
        if (!browserKey(key.key))
            continue;
        // The value comes from the scheme's effective table; the own table serves to tell its
        // source. A value of 0 prints the fallback, whichever table holds the key.
        const Uint32 value = effective.get(key.key, 0);
        const char* source = own.colours.count(key.key) ? "own " : "shared ";
        report.line(std::string(key.key) + ": " + (value ? source + colourText(value) : fallbackText(key)));
    }
    // Keys unknown to the shell are passed over here, as reportBrokenValues counts them as
    // problems. A known key that is merely useless in a scheme gets a plain line and does not
    // raise the count.
    for (const auto& entry : own.colours)
        if (findColourKey(entry.first.c_str()) && !browserKey(entry.first))
            report.line("colors.txt: " + entry.first
                        + " has no effect here: the main menu and the popups use the shared colours");
    reportBrokenValues(report, own, "colors.txt");
}
