// The walk of a schemes tree in the shell's own order, with the shell's own readers.
#include "tools/check/SchemeCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL/SDL_ttf.h>

#include "catalogue/DirectoryReader.h"
#include "catalogue/PathFunctions.h"
#include "catalogue/Scheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "config/ResourcePath.h"
#include "core/ExecutableDirectory.h"
#include "tools/check/CardCheck.h"
#include "tools/check/CheckWorkspace.h"
#include "tools/check/ColorCheck.h"
#include "tools/check/DefinitionCheck.h"
#include "tools/check/NearestName.h"
#include "tools/check/ReportWriter.h"

namespace {

// An image a screen looks for, and what it does without it.
struct ImageUse {
    const char* file;
    const char* sharedFile;  // the fallback in "_", or null
    const char* without;
    const char* drawnBy;     // the screen a background is drawn on, or null for smaller images
};

// reportBackgroundAlpha tells the screens apart by the address of these arrays, not by their text,
// so the tables must use the arrays themselves and not an equal literal.
const char fileBrowser[] = "the file browser";
const char mainMenu[] = "the main menu";

// Each row needs a shared file, because reportBrowserImage passes it on without a null test.
const ImageUse browserImages[] = {
    {"background.png", "defaultbackground.png", "the file browser is filled with background_color", fileBrowser},
    {"fileicon.png", "defaultfileicon.png", "files are listed without an icon", nullptr},
    {"uparrow.png", "defaultuparrow.png", "no mark shows that the list scrolls up", nullptr},
    {"downarrow.png", "defaultdownarrow.png", "no mark shows that the list scrolls down", nullptr},
};

// These files are themselves the last resort, so sharedFile is null and reportSharedImage does not
// look at it.
const ImageUse sharedImages[] = {
    {"background.png", nullptr, "the main menu is filled with background_color", mainMenu},
    {"defaultbackground.png", nullptr, "browsers of schemes without background.png are filled with background_color",
     fileBrowser},
    {"defaultfileicon.png", nullptr, "schemes without fileicon.png list files without an icon", nullptr},
    {"defaultuparrow.png", nullptr, "schemes without uparrow.png show no scroll mark up", nullptr},
    {"defaultdownarrow.png", nullptr, "schemes without downarrow.png show no scroll mark down", nullptr},
};

// The problem texts spell these sizes out as 64x64 and 320x240, so they have to change together
// with the numbers.
const int menuCellSize = 64;
const int screenWidth = 320;
const int screenHeight = 240;

std::string sizeText(const SDL_Surface* image)
{
    return " (" + std::to_string(image->w) + "x" + std::to_string(image->h) + ")";
}

std::string absolutePath(const std::string& path)
{
    // Given a null buffer, realpath allocates the result, which is freed here once it is copied.
    // It fails for a path that does not exist, and the empty string then tells the caller so.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    const std::string result(resolved);
    std::free(resolved);
    return result;
}

// A background with an alpha channel is blended pixel by pixel each time it is drawn:
// every frame in the file browser, once per button press in the main menu.
void reportBackgroundAlpha(ReportWriter& report, const std::string& file, const SDL_Surface* image,
                           const char* drawnBy)
{
    // An alpha mask of 0 means that the pixel format has no alpha channel.
    if (image->format->Amask == 0)
        return;
    if (drawnBy == fileBrowser)
        report.problem(file + " has an alpha channel: the file browser blends it pixel by pixel on every "
                       "frame (11.3 million instructions a frame against 5.4 million for an opaque one): "
                       "save it opaque, without alpha");
    else
        report.hint(file + " has an alpha channel: the main menu blends it pixel by pixel after every "
                    "button press: save it opaque, without alpha, to make that quicker");
}

// A background is drawn unscaled from the top-left corner, over what the screen last showed.
void reportBackgroundSize(ReportWriter& report, const std::string& file, const SDL_Surface* image,
                          const char* drawnBy)
{
    if (image->w == screenWidth && image->h == screenHeight)
        return;
    // Both can hold at once: a 400x200 image is too wide and too low, so the text says that its
    // top-left 320x200 pixels show and that the rest of the screen keeps its old content.
    const bool larger = image->w > screenWidth || image->h > screenHeight;
    const bool smaller = image->w < screenWidth || image->h < screenHeight;
    std::string shows;
    if (larger)
        shows = "only its top-left " + std::to_string(std::min(image->w, screenWidth)) + "x"
                + std::to_string(std::min(image->h, screenHeight)) + " pixels show";
    if (smaller)
        shows += std::string(larger ? " and " : "")
                 + "the rest of the screen keeps what the previous screen or frame drew there";
    report.problem(file + " is " + std::to_string(image->w) + "x" + std::to_string(image->h)
                   + ", not 320x240: " + drawnBy + " draws it unscaled from the top-left corner, so " + shows
                   + ": make it 320x240");
}

void reportBackground(ReportWriter& report, const std::string& file, const SDL_Surface* image, const char* drawnBy)
{
    // A null drawnBy marks the icons and arrows, for which neither background rule applies.
    if (!drawnBy)
        return;
    reportBackgroundSize(report, file, image, drawnBy);
    reportBackgroundAlpha(report, file, image, drawnBy);
}

// A file named scheme.txt in another letter case ("Scheme.txt"), or "".
std::string schemeFileInOtherCase(const std::string& directory)
{
    DirectoryReader reader(resourcePath(directory, ""), "");
    std::string name;
    // The caller asks after finding no scheme.txt, so a match here differs in letter case. The
    // first one in the reader's order is returned.
    while (reader.next(name))
        if (sameIgnoringCase(name, "scheme.txt") && fileExists(resourcePath(directory, name)))
            return name;
    return "";
}

// Writes the parts of the report that need the catalogue. It holds references alone, so the
// report, the catalogue and the card check must outlive it. Text is appended as the methods run,
// so the order of calls is the order of the report.
class TreeCheck {
public:
    TreeCheck(ReportWriter& report, SchemeCatalogue& catalogue, const CardCheck& card)
        : report(report), catalogue(catalogue), card(card)
    {
    }

    // shippedAdded: the shipped "_" the tree is checked with, or "" for its own.
    void reportShared(const std::string& shippedAdded);
    void reportDirectory(const std::string& name);

private:
    void reportFonts();
    void reportSharedImage(const ImageUse& use);
    void reportSchemeDetails(Scheme& scheme, bool shown);
    void reportMenuIcon(Scheme& scheme);
    void reportBrowserImage(Scheme& scheme, const ImageUse& use);
    // The scheme still belongs to the catalogue; null means that the catalogue left the directory
    // out.
    Scheme* shownScheme(const std::string& directory) const;

    ReportWriter& report;
    SchemeCatalogue& catalogue;
    const CardCheck& card;
};

void TreeCheck::reportFonts()
{
    // The getters are held as member pointers, so one loop can try the three fonts alike.
    typedef TTF_Font* (SchemeCatalogue::*FontGetter)();
    const struct { const char* file; FontGetter get; } fonts[] = {
        {"menu.ttf", &SchemeCatalogue::getMenuFont},
        {"files.ttf", &SchemeCatalogue::getFilesFont},
        {"popup.ttf", &SchemeCatalogue::getPopupFont},
    };
    for (const auto& font : fonts) {
        // The font is opened just to see whether that works, and the result is dropped. The try
        // stands inside the loop, so one bad font does not keep the others from being checked.
        try {
            (catalogue.*font.get)();
            report.line(std::string(font.file) + ": ok");
        } catch (std::string* message) {
            report.problem(std::string(font.file) + " cannot be opened: the shell stops with \""
                           + *message + "\" when it first needs it");
            // The exception is a string on the heap, thrown by pointer; whoever catches it has to
            // delete it, after its text was used.
            delete message;
        }
    }
}

void TreeCheck::reportSharedImage(const ImageUse& use)
{
    const SDL_Surface* image = catalogue.getDefaultImage(use.file);
    // A missing shared image is a plain line and not a problem, since the screens have a way to do
    // without it.
    if (!image) {
        report.line(std::string(use.file) + ": none: " + use.without);
        return;
    }
    report.line(std::string(use.file) + ": ok" + sizeText(image));
    reportBackground(report, use.file, image, use.drawnBy);
}

void TreeCheck::reportShared(const std::string& shippedAdded)
{
    report.heading("Shared directory \"_\":");
    if (!shippedAdded.empty()) {
        report.line("none of its own: checked with the shipped one, " + shippedAdded + ", as make preview runs it");
        report.hint("on the card, vaxilschemes needs a \"_\": make card writes the shipped one");
    }
    // The check goes on after this problem, so the fonts, images and colours are still reported
    // one by one.
    if (!isDirectory(resourcePath("_", "")))
        report.problem("\"_\" is missing: it must hold the fonts menu.ttf, files.ttf and popup.ttf");
    reportFonts();
    for (const ImageUse& use : sharedImages)
        reportSharedImage(use);
    reportSharedColors(report, catalogue.getDefaultColors());
}

Scheme* TreeCheck::shownScheme(const std::string& directory) const
{
    // The search goes by directory, as two schemes may share a display name.
    for (Scheme* scheme : catalogue.schemes)
        if (scheme->directoryName == directory)
            return scheme;
    return nullptr;
}

void TreeCheck::reportDirectory(const std::string& name)
{
    // The cases are tried in order: a plain file, a directory without scheme.txt, a scheme in the
    // catalogue, and last a scheme the catalogue left out.
    if (!isDirectory(resourcePath(name, ""))) {
        report.heading("File " + quoted(name) + ": ignored: not a directory");
        return;
    }
    if (!fileExists(resourcePath(name, "scheme.txt"))) {
        report.heading("Directory " + quoted(name) + ": not shown");
        const std::string other = schemeFileInOtherCase(name);
        if (other.empty())
            report.problem("it holds no scheme.txt, so the shell does not take it for a scheme");
        else
            report.problem("it holds " + other + ", not scheme.txt: the console's FAT card finds it there, as FAT "
                           "ignores letter case, but a PC does not (nor does make preview): name it scheme.txt");
        return;
    }
    Scheme* shown = shownScheme(name);
    if (shown) {
        report.heading("Scheme " + quoted(shown->displayName()) + " (directory " + name + "): shown");
        reportSchemeDetails(*shown, true);
        return;
    }
    // The catalogue has no object for a scheme it left out, so one is built from the directory for
    // this report and ends with the function.
    Scheme dropped(name);
    // Without a card nobody can tell whether the application is there, so the heading states the
    // condition instead of a result.
    report.heading("Scheme " + quoted(dropped.displayName()) + " (directory " + name + "): "
                   + (card.given() ? "not shown" : "shown if its application is on the card"));
    reportSchemeDetails(dropped, false);
}

void TreeCheck::reportSchemeDetails(Scheme& scheme, bool shown)
{
    reportSchemeDefinition(report, resourcePath(scheme.directoryName, "scheme.txt"), scheme.definition);
    const Scheme* namesake = catalogue.findScheme(scheme.displayName());
    // The search by display name gives another scheme when an earlier one has the same name. A
    // scheme that was left out is not in the catalogue, so shown is tested before namesake is
    // compared or used.
    if (shown && namesake != &scheme)
        report.problem("directory " + namesake->directoryName + " shows the same name first: "
                       "choosing this scheme opens that one");
    if (shown)
        card.reportApplication(report, scheme);
    else
        card.reportMissingApplication(report, scheme);
    // For an application path of "*" the arguments line is left out. Otherwise an empty value,
    // whether the key is missing or blank, is shown as %s.
    if (scheme.applicationPath != "*") {
        const std::string arguments = scheme.definition.get("arguments");
        report.line("arguments: " + (arguments.empty() ? std::string("%s (none given)") : arguments));
    }
    card.reportExtension(report, scheme, shown);
    reportMenuIcon(scheme);
    for (const ImageUse& use : browserImages)
        reportBrowserImage(scheme, use);
    reportSchemeColors(report, scheme);
}

void TreeCheck::reportMenuIcon(Scheme& scheme)
{
    const SDL_Surface* icon = scheme.getImage("menuicon.png");
    if (!icon) {
        report.line("menuicon.png: none: the main menu shows an empty cell");
        return;
    }
    report.line("menuicon.png: own" + sizeText(icon));
    // Just the upper limit counts: 64x64 and smaller pass, while 64x65 is a problem.
    if (icon->w > menuCellSize || icon->h > menuCellSize)
        report.problem("menuicon.png is larger than its 64x64 cell: it overlaps its neighbours; "
                       "make it 64x64 at most");
}

void TreeCheck::reportBrowserImage(Scheme& scheme, const ImageUse& use)
{
    const std::string file(use.file);
    // The own image wins over the shared one, and the text from the table is used when both are
    // absent.
    if (const SDL_Surface* own = scheme.getImage(file)) {
        report.line(file + ": own" + sizeText(own));
        reportBackground(report, file, own, use.drawnBy);
    } else if (const SDL_Surface* shared = catalogue.getDefaultImage(use.sharedFile)) {
        // The shared image's size and alpha were checked once in reportShared. Checking them here
        // would count the same problem again for each scheme that falls back to it.
        report.line(file + ": shared " + use.sharedFile + sizeText(shared));
    } else {
        report.line(file + ": none: " + use.without);
    }
}

// The repository's own vaxilschemes folder holds only the text files: draw-schemes
// and the build add the images and fonts in build/vaxilschemes.
void reportSourceTree(ReportWriter& report, const std::string& tree)
{
    const std::string parent = directoryOf(tree);
    // The hint needs both signs: a CMakeLists.txt beside the tree and no menu.ttf in its "_". A
    // built tree has the font and gets no hint.
    if (!fileExists(parent + "/CMakeLists.txt") || fileExists(tree + "/_/menu.ttf"))
        return;
    report.hint("this looks like the project's source of the shipped schemes, whose images and fonts "
                "are made when it is built: check " + parent + "/build/vaxilschemes instead "
                "(make build makes it)");
}

// How the tree was read, when not as it stands.
void reportLayout(ReportWriter& report, const TreeLayout& layout)
{
    // A single scheme carries its own directory name, so the note on the name "vaxilschemes" is
    // meant for whole trees and skipped here.
    if (layout.oneScheme)
        report.line("note: it holds a scheme.txt, so it is checked as the one scheme of a schemes tree, "
                    "as make preview runs it");
    else if (layout.folder.substr(layout.folder.rfind('/') + 1) != "vaxilschemes")
        report.line("note: the shell reads only a directory named \"vaxilschemes\" beside its program");
}

// What the shell shows instead of the main menu when it shows no scheme at all.
void reportNothingShown(ReportWriter& report, const SchemeCatalogue& catalogue, const CardCheck& card,
                        bool anyCandidate)
{
    // Without a card the applications went unchecked, so an empty catalogue would not show what
    // the shell does on the real card.
    if (!catalogue.schemes.empty() || !card.given())
        return;
    report.heading("");
    report.heading("No scheme is shown:");
    report.line(anyCandidate ? "instead of the main menu the shell tells that it left out every scheme it found, "
                               "naming each with the application it did not find on the card"
                             : "instead of the main menu the shell tells that it found no scheme");
}

void reportTree(ReportWriter& report, const TreeLayout& layout, const CheckWorkspace& workspace,
                const std::string& card)
{
    SchemeCatalogue catalogue(workspace.cardRoot());
    const CardCheck cardCheck(catalogue, workspace.cardRoot(), card);
    report.heading("Schemes tree: " + layout.folder);
    reportLayout(report, layout);
    reportSourceTree(report, layout.folder);
    report.heading(cardCheck.description());
    report.heading("");
    TreeCheck check(report, catalogue, cardCheck);
    // The shared directory comes first, because the lines on the schemes refer to its images and
    // colours.
    check.reportShared(layout.sharedAdded);
    // The walk goes over the directory and not over the catalogue, so stray files and schemes that
    // were left out are reported too.
    DirectoryReader reader(schemesDirectory, "");
    std::string name;
    bool anyEntry = false;
    bool anyCandidate = false;
    while (reader.next(name)) {
        // "_" was reported above and is no scheme.
        if (name == "." || name == ".." || name == "_")
            continue;
        report.heading("");
        check.reportDirectory(name);
        // A stray file counts as an entry too, so a tree holding nothing else goes on to
        // reportNothingShown instead of the branch for an empty tree.
        anyEntry = true;
        // One scheme.txt is enough to choose the text in reportNothingShown, so later entries are
        // no longer looked up.
        anyCandidate = anyCandidate || fileExists(resourcePath(name, "scheme.txt"));
    }
    if (!anyEntry) {
        report.heading("");
        report.heading("No scheme directories:");
        report.problem("the shell tells the user that no scheme was found");
    } else {
        reportNothingShown(report, catalogue, cardCheck, anyCandidate);
    }
}

// The closing line, after a reminder when what depends on the card went unchecked.
std::string verdict(const ReportWriter& report, bool withoutCard)
{
    const int problems = report.problemCount();
    // The reminder ends in a line break, so the verdict stays the last line of the report.
    const std::string reminder =
        withoutCard ? "Checked without a card: give CARD-DIR to check applications and extensions.\n" : "";
    // Hints are not counted, so a report with nothing but hints ends with this line.
    if (problems == 0)
        return reminder + "No problems found.";
    return reminder + std::to_string(problems) + (problems == 1 ? " problem" : " problems") + " found.";
}

// Reports on the tree, or the one problem that keeps it from being read; true when it was read.
bool checkReadableTree(ReportWriter& report, const std::string& schemesTree, const std::string& cardRoot,
                       const std::string& shippedShared)
{
    const std::string tree = absolutePath(schemesTree);
    const std::string card = cardRoot.empty() ? std::string() : absolutePath(cardRoot);
    // An empty path means that it could not be resolved, so the message shows the path as the user
    // gave it.
    if (tree.empty() || !isDirectory(tree)) {
        report.problem("cannot read the schemes tree " + schemesTree);
        return false;
    }
    // No card given is a valid run, but a card that was given and cannot be read stops the check,
    // rather than passing for a run without one.
    if (!cardRoot.empty() && (card.empty() || !isDirectory(card))) {
        report.problem("cannot read the card " + cardRoot);
        return false;
    }
    const TreeLayout layout(tree, shippedShared);
    // The workspace must last until the report is written, as executableDirectory may be set to
    // its root below.
    const CheckWorkspace workspace(layout, card);
    // errno still holds the reason for the failure here; a call put in between could overwrite it.
    if (!workspace.ready) {
        report.problem(std::string("cannot make a working directory: ") + std::strerror(errno));
        return false;
    }
    // True if the font library was started here, so a caller that had already started it does not
    // find it shut down afterwards.
    const bool startedFonts = !TTF_WasInit() && TTF_Init() == 0;
    const bool usualName = tree.substr(tree.rfind('/') + 1) == "vaxilschemes";
    // This must be set before reportTree builds the catalogue. An existing
    // /media/card/vaxilschemes is read in place, with /media/card as the program's directory; a
    // tree with another name or an assembled one goes through the workspace. The global keeps its
    // new value after the check.
    executableDirectory = usualName && !layout.assembled() ? directoryOf(tree) : workspace.root;
    reportTree(report, layout, workspace, card);
    // The catalogue is local to reportTree, so it is destroyed before the font library shuts down.
    if (startedFonts)
        TTF_Quit();
    return true;
}

}

CheckReport checkSchemes(const std::string& schemesTree, const std::string& cardRoot,
                         const std::string& shippedShared)
{
    ReportWriter report;
    // When the input cannot be read, the report holds that one problem and still gets its closing
    // line and count.
    const bool read = checkReadableTree(report, schemesTree, cardRoot, shippedShared);
    report.heading("");
    // The reminder about the card is for a tree that was read; after a failure nothing was
    // checked, with or without a card. The verdict must come after all the checks, since it takes
    // the count as it stands.
    report.heading(verdict(report, read && cardRoot.empty()));
    return CheckReport{report.out.str(), report.problemCount()};
}
