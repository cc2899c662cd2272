// The walk of a schemes tree in the shell's own order, with the shell's own readers.
#include "tools/check/SchemeCheck.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>
#include <sys/stat.h>

#include <SDL/SDL_ttf.h>

#include "catalogue/DirectoryReader.h"
#include "catalogue/PathFunctions.h"
#include "catalogue/Scheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "config/ResourcePath.h"
#include "core/Startup.h"
#include "tools/check/ColourCheck.h"
#include "tools/check/ReportWriter.h"

namespace {

// An image a screen looks for, and what it does without it.
struct ImageUse {
    const char* file;
    const char* sharedFile;  // the fallback in "_", or null
    const char* without;
};

const ImageUse browserImages[] = {
    {"background.png", "defaultbackground.png", "the file browser is filled with background_color"},
    {"fileicon.png", "defaultfileicon.png", "files are listed without an icon"},
    {"uparrow.png", "defaultuparrow.png", "no mark shows that the list scrolls up"},
    {"downarrow.png", "defaultdownarrow.png", "no mark shows that the list scrolls down"},
};

const ImageUse sharedImages[] = {
    {"background.png", nullptr, "the main menu is filled with background_color"},
    {"defaultbackground.png", nullptr, "browsers of schemes without background.png are filled with background_color"},
    {"defaultfileicon.png", nullptr, "schemes without fileicon.png list files without an icon"},
    {"defaultuparrow.png", nullptr, "schemes without uparrow.png show no scroll mark up"},
    {"defaultdownarrow.png", nullptr, "schemes without downarrow.png show no scroll mark down"},
};

std::string sizeText(const SDL_Surface* image)
{
    return " (" + std::to_string(image->w) + "x" + std::to_string(image->h) + ")";
}

std::string absolutePath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    const std::string result(resolved);
    std::free(resolved);
    return result;
}

// A private directory holding an empty "card" and "vaxilschemes", a link to the
// tree, through which a tree of another name is read.
class Workspace {
public:
    explicit Workspace(const std::string& tree)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/scheme-check.XXXXXX";
        if (!mkdtemp(&pattern[0]))
            return;
        root = pattern;
        linked = symlink(tree.c_str(), (root + "/vaxilschemes").c_str()) == 0
                 && mkdir((root + "/card").c_str(), 0700) == 0;
    }
    ~Workspace()
    {
        if (root.empty())
            return;
        unlink((root + "/vaxilschemes").c_str());
        rmdir((root + "/card").c_str());
        rmdir(root.c_str());
    }

    std::string root;
    bool linked = false;
};

class TreeCheck {
public:
    TreeCheck(ReportWriter& report, SchemeCatalogue& catalogue) : report(report), catalogue(catalogue) {}

    void reportShared();
    void reportDirectory(const std::string& name);

private:
    void reportFonts();
    void reportSharedImage(const ImageUse& use);
    void reportSchemeDetails(Scheme& scheme, bool shown);
    void reportBrowserImage(Scheme& scheme, const ImageUse& use);
    Scheme* shownScheme(const std::string& directory) const;

    ReportWriter& report;
    SchemeCatalogue& catalogue;
};

void TreeCheck::reportFonts()
{
    typedef TTF_Font* (SchemeCatalogue::*FontGetter)();
    const struct { const char* file; FontGetter get; } fonts[] = {
        {"menu.ttf", &SchemeCatalogue::getMenuFont},
        {"files.ttf", &SchemeCatalogue::getFilesFont},
        {"popup.ttf", &SchemeCatalogue::getPopupFont},
    };
    for (const auto& font : fonts) {
        try {
            (catalogue.*font.get)();
            report.line(std::string(font.file) + ": ok");
        } catch (std::string* message) {
            report.problem(std::string(font.file) + ": cannot be opened: the shell stops with \""
                           + *message + "\" when it first needs it");
            delete message;
        }
    }
}

void TreeCheck::reportSharedImage(const ImageUse& use)
{
    const SDL_Surface* image = catalogue.getDefaultImage(use.file);
    if (image)
        report.line(std::string(use.file) + ": ok" + sizeText(image));
    else
        report.line(std::string(use.file) + ": none: " + use.without);
}

void TreeCheck::reportShared()
{
    report.heading("Shared directory \"_\":");
    if (!isDirectory(resourcePath("_", "")))
        report.problem("missing: it must hold the fonts menu.ttf, files.ttf and popup.ttf");
    reportFonts();
    for (const ImageUse& use : sharedImages)
        reportSharedImage(use);
    reportSharedColours(report, catalogue.getDefaultColors(), fileExists(resourcePath("_", "colors.txt")));
}

Scheme* TreeCheck::shownScheme(const std::string& directory) const
{
    for (Scheme* scheme : catalogue.schemes)
        if (scheme->directoryName == directory)
            return scheme;
    return nullptr;
}

void TreeCheck::reportDirectory(const std::string& name)
{
    if (!isDirectory(resourcePath(name, ""))) {
        report.heading("File " + quoted(name) + ": ignored: not a directory");
        return;
    }
    if (!fileExists(resourcePath(name, "scheme.txt"))) {
        report.heading("Directory " + quoted(name) + ": not shown: it holds no scheme.txt");
        ++report.problems;
        return;
    }
    Scheme* shown = shownScheme(name);
    if (shown) {
        report.heading("Scheme " + quoted(shown->displayName()) + " (directory " + name + "): shown");
        reportSchemeDetails(*shown, true);
        return;
    }
    Scheme dropped(name);
    report.heading("Scheme " + quoted(dropped.displayName()) + " (directory " + name
                   + "): not shown: application " + quoted(dropped.definition.get("application"))
                   + " is not on the card");
    ++report.problems;
    reportSchemeDetails(dropped, false);
}

void TreeCheck::reportSchemeDetails(Scheme& scheme, bool shown)
{
    const Scheme* namesake = catalogue.findScheme(scheme.displayName());
    if (shown && namesake != &scheme)
        report.problem("directory " + namesake->directoryName + " shows the same name first: "
                       "choosing this scheme opens that one");
    if (shown && scheme.applicationPath == "*")
        report.line("application: * (the chosen file itself is started)");
    else if (shown)
        report.line("application: " + scheme.applicationPath);
    if (scheme.applicationPath != "*") {
        const std::string arguments = scheme.definition.get("arguments");
        report.line("arguments: " + (arguments.empty() ? std::string("%s (none given)") : arguments));
    }
    const std::string extension = scheme.definition.get("extension");
    std::vector<FileEntry> listed;
    scheme.filterFiles(catalogue.getCardFiles(), listed);
    report.line("extension: " + (extension.empty() ? std::string("none (every file is listed)") : extension)
                + ", card files listed: " + std::to_string(listed.size()));
    const SDL_Surface* icon = scheme.getImage("menuicon.png");
    report.line(icon ? "menuicon.png: own" + sizeText(icon) : "menuicon.png: none: the main menu shows an empty cell");
    if (icon && (icon->w > 64 || icon->h > 64))
        report.line("menuicon.png is larger than its 64x64 cell: it overlaps its neighbours");
    for (const ImageUse& use : browserImages)
        reportBrowserImage(scheme, use);
    reportSchemeColours(report, scheme);
}

void TreeCheck::reportBrowserImage(Scheme& scheme, const ImageUse& use)
{
    const std::string file(use.file);
    if (const SDL_Surface* own = scheme.getImage(file))
        report.line(file + ": own" + sizeText(own));
    else if (const SDL_Surface* shared = catalogue.getDefaultImage(use.sharedFile))
        report.line(file + ": shared " + use.sharedFile + sizeText(shared));
    else
        report.line(file + ": none: " + use.without);
}

void reportTree(ReportWriter& report, const std::string& tree, const std::string& card, bool cardGiven)
{
    SchemeCatalogue catalogue(card);
    report.heading("Schemes tree: " + tree);
    if (tree.substr(tree.rfind('/') + 1) != "vaxilschemes")
        report.line("note: the shell reads only a directory named \"vaxilschemes\" beside its program");
    if (cardGiven)
        report.heading("Card: " + card + " (" + std::to_string(catalogue.getCardFiles().size()) + " files)");
    else
        report.heading("Card: none given: a scheme that names an application is shown only when it is on the card");
    report.heading("");
    TreeCheck check(report, catalogue);
    check.reportShared();
    DirectoryReader reader(schemesDirectory, "");
    std::string name;
    bool anyEntry = false;
    while (reader.next(name)) {
        if (name == "." || name == ".." || name == "_")
            continue;
        report.heading("");
        check.reportDirectory(name);
        anyEntry = true;
    }
    if (!anyEntry) {
        report.heading("");
        report.heading("No scheme directories: the shell tells the user that no scheme was found");
        ++report.problems;
    }
}

}

CheckReport checkSchemes(const std::string& schemesTree, const std::string& cardRoot)
{
    ReportWriter report;
    const std::string tree = absolutePath(schemesTree);
    const std::string card = cardRoot.empty() ? std::string() : absolutePath(cardRoot);
    Workspace workspace(tree);
    std::string failure;
    if (tree.empty() || !isDirectory(tree))
        failure = "Cannot read the schemes tree " + schemesTree;
    else if (!cardRoot.empty() && (card.empty() || !isDirectory(card)))
        failure = "Cannot read the card " + cardRoot;
    else if (!workspace.linked)
        failure = std::string("Cannot make a working directory: ") + std::strerror(errno);
    if (!failure.empty()) {
        report.heading(failure);
        ++report.problems;
    } else {
        const bool startedFonts = !TTF_WasInit() && TTF_Init() == 0;
        const bool usualName = tree.substr(tree.rfind('/') + 1) == "vaxilschemes";
        executableDirectory = usualName ? directoryOf(tree) : workspace.root;
        reportTree(report, tree, card.empty() ? workspace.root + "/card" : card, !card.empty());
        if (startedFonts)
            TTF_Quit();
    }
    report.heading("");
    report.heading(report.problems == 0 ? std::string("No problems found.")
                   : std::to_string(report.problems) + (report.problems == 1 ? " problem" : " problems") + " found.");
    return CheckReport{report.out.str(), report.problems};
}
