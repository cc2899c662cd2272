// Applications and extensions matched against the card, told as the shell would see them.
#include "tools/check/CardCheck.h"

#include <cstring>
#include <vector>

#include "catalogue/FileEntry.h"
#include "catalogue/PathFunctions.h"
#include "catalogue/Scheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "tools/check/NearestName.h"

namespace {

// Compares a scheme's application and extension with the files the catalogue found, and tells the
// result as lines, problems and hints. The walked paths have a prefix in front of /mnt/sd;
// consolePath and pcPath turn them into the paths an author knows. Which files an extension lists
// is decided by the scheme's own filter, while namesInOtherCase and mistakeIn only explain the
// outcome. Without a card, the checks of extensions and missing applications say so and stop
// early.
const char consoleRoot[] = "/mnt/sd";

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    // The size test must come first: for a shorter text the unsigned subtraction would wrap round
    // and substr would throw.
    return text.size() >= suffix.size() && sameIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool looksLikePattern(const std::string& extension)
{
    return extension.find_first_of("*?[") != std::string::npos;
}

// What a pattern such as "*.gba" was meant to be, or "".
std::string suffixOfPattern(const std::string& pattern)
{
    // With no '*' the search gives npos, and npos + 1 is 0, so the whole text is taken. "*.gba"
    // gives ".gba", but "*.gb?" leaves ".gb?", still a pattern, and so no suggestion.
    const std::string rest = pattern.substr(pattern.find_last_of('*') + 1);
    return looksLikePattern(rest) ? std::string() : rest;
}

std::string extensionText(const std::string& extension)
{
    return extension.empty() ? std::string("none (every file is listed)") : extension;
}

}

// For "/tmp/x/mnt/sd" the prefix is 13 - 7 = 6, the length of "/tmp/x". A walkedRoot shorter than
// "/mnt/sd" would wrap the subtraction, so the ending is a precondition.
CardCheck::CardCheck(SchemeCatalogue& catalogue, const std::string& walkedRoot, const std::string& pcRoot)
    : catalogue(catalogue), walkedPrefix(walkedRoot.size() - std::strlen(consoleRoot)), pcRoot(pcRoot)
{
}

std::string CardCheck::consolePath(const std::string& walkedPath) const
{
    // With a prefix of 6, "/tmp/x/mnt/sd/a" becomes "/mnt/sd/a". A path shorter than the prefix
    // makes substr throw.
    return walkedPath.substr(walkedPrefix);
}

std::string CardCheck::pcPath(const std::string& walkedPath) const
{
    // The rest keeps its leading slash, so pcRoot is joined without one.
    return pcRoot + walkedPath.substr(walkedPrefix + std::strlen(consoleRoot));
}

std::string CardCheck::description() const
{
    if (!given())
        return "Card: none given: applications, and the files that extensions list, are not checked";
    return "Card: " + pcRoot + ", seen by the shell as " + consoleRoot + " ("
           + std::to_string(catalogue.getCardFiles().size()) + " files)";
}

void CardCheck::reportApplication(ReportWriter& report, const Scheme& scheme) const
{
    // "*" is no walked path, so it must not reach consolePath or pcPath.
    if (scheme.applicationPath == "*")
        report.line("application: * (the chosen file itself is started)");
    else
        report.line("application: " + consolePath(scheme.applicationPath) + " (" + pcPath(scheme.applicationPath)
                    + " on this PC)");
}

void CardCheck::reportMissingApplication(ReportWriter& report, const Scheme& scheme) const
{
    // No path was found for this scheme, so the report quotes the value as its author wrote it.
    const std::string value = scheme.definition.get("application");
    if (!given()) {
        report.line("application: " + quoted(value) + ": not checked: no card given");
        return;
    }
    report.problem("application " + quoted(value) + " is not on the card: no path under " + consoleRoot
                   + " ends with it, so the shell leaves the scheme out");
    // The slash is part of the comparison, so that a card at /media/sd does not claim
    // /media/sd2/x. For that card, /media/sd/games/x is corrected to /mnt/sd/games/x, and no
    // further hint is looked for.
    if (value.compare(0, pcRoot.size() + 1, pcRoot + "/") == 0) {
        report.hint(std::string("the shell sees the card as ") + consoleRoot + ": write "
                    + quoted(consoleRoot + value.substr(pcRoot.size())));
        return;
    }
    const CardFiles& files = catalogue.getCardFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = consolePath(files.path(i));
        // The end of the path is compared, as the value may be only the last part of one. The
        // first match is enough for the hint.
        if (endsWithIgnoringCase(path, value)) {
            report.hint(path + " differs from it only in letter case, which counts");
            return;
        }
    }
}

CardCheck::OtherCase CardCheck::namesInOtherCase(const std::string& extension) const
{
    OtherCase other;
    const CardFiles& files = catalogue.getCardFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i].name;
        // Names that end exactly as written are left out, so the count holds only those that
        // differ by letter case.
        if (!endsWith(name, extension) && endsWithIgnoringCase(name, extension)) {
            // The count is tested before it grows, so the example is set once, by the first name.
            if (other.count++ == 0)
                other.example = name;
        }
    }
    return other;
}

std::string CardCheck::mistakeIn(const std::string& extension, const OtherCase& other) const
{
    // The first explanation that fits is given: a pattern, then a trailing blank, then letter
    // case. The last one needs names from the card; the others follow from the extension alone.
    if (looksLikePattern(extension)) {
        const std::string meant = suffixOfPattern(extension);
        return "it is not a pattern but the end of a file name, compared as written"
               + (meant.empty() ? std::string() : ": write " + quoted(meant));
    }
    if (!extension.empty() && (extension.back() == ' ' || extension.back() == '\t'))
        return "it ends with a blank, which a file name would have to end with too";
    // The example is known to be at least as long as the extension, so the subtraction cannot
    // wrap. For ".gba" and "GAME.GBA" the quoted ending is ".GBA".
    if (other.count)
        return std::to_string(other.count) + (other.count == 1 ? " file ends" : " files end") + " in "
               + quoted(other.example.substr(other.example.size() - extension.size())) + " (as "
               + other.example + "): letter case counts";
    return "";
}

void CardCheck::reportExtension(ReportWriter& report, const Scheme& scheme, bool shown) const
{
    const std::string extension = scheme.definition.get("extension");
    if (!given()) {
        report.line("extension: " + extensionText(extension)
                    + (extension.empty() ? "" : ": the files it lists are not checked: no card given"));
        return;
    }
    std::vector<FileEntry> listed;
    scheme.filterFiles(catalogue.getCardFiles(), listed);
    report.line("extension: " + extensionText(extension) + ", card files listed: " + std::to_string(listed.size()));
    const OtherCase other = namesInOtherCase(extension);
    // An extension that lists files works, so names in another letter case are worth only a hint;
    // when nothing is listed, they become the explanation of a problem.
    if (!listed.empty()) {
        if (other.count)
            report.hint(std::to_string(other.count) + " more " + (other.count == 1 ? "file ends" : "files end")
                        + " in it in another letter case (as " + other.example + "): they are not listed");
        return;
    }
    // From here on the card is given and the list is empty, so only the reason is left to find.
    const std::string problem = "extension " + quoted(extension) + " lists no file on the card: ";
    const std::string mistake = mistakeIn(extension, other);
    if (!mistake.empty())
        report.problem(problem + mistake);
    else if (shown)
        report.problem(problem + (catalogue.getCardFiles().empty() ? std::string("the card holds no file")
                                  : "no file name on the card ends with " + quoted(extension)));
}
