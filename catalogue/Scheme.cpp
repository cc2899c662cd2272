// One scheme: its definition, its application and the launch of a chosen file.
#include "catalogue/Scheme.h"

#include "catalogue/PathFunctions.h"
#include "config/ResourcePath.h"
#include "core/PendingLaunch.h"

// Turns one scheme directory into something that can be launched. The constructor reads the
// definition, from which the other methods take their settings when called. resolveApplication has
// to succeed before composeLaunch, because it sets applicationPath, and filterFiles supplies the
// entries to choose from. Images and colours are fetched on demand and kept in the scheme.
Scheme::Scheme(const std::string& directoryName)
    : colorsLoaded(false), directoryName(directoryName)
{
    definition.read(resourcePath(directoryName, "scheme.txt"));
}

Scheme::~Scheme()
{
    releaseImageCache(images);
    colors.colours.clear();
    definition.entries.clear();
}

std::string Scheme::displayName() const
{
    const std::string name = definition.get("name");
    return name.empty() ? directoryName : name;
}

bool Scheme::resolveApplication(const CardFiles& cardFiles)
{
    const std::string value = definition.get("application");
    // An empty value or "*" means that the chosen file is itself launched; composeLaunch tests for
    // this same "*".
    if (value.empty() || value == "*") {
        applicationPath = "*";
        return true;
    }
    for (size_t i = 0; i < cardFiles.size(); ++i) {
        if (cardFiles.pathEndsWith(i, value)) {
            applicationPath = cardFiles.path(i);
            return true;
        }
    }
    return false;
}

void Scheme::filterFiles(const CardFiles& cardFiles, std::vector<FileEntry>& list) const
{
    const std::string extension = definition.get("extension");
    size_t accepted = 0;
    // Counting first lets the list grow once, at the price of testing the names twice.
    for (size_t i = 0; i < cardFiles.size(); ++i)
        accepted += cardFiles.nameEndsWith(i, extension) ? 1 : 0;
    list.reserve(list.size() + accepted);
    for (size_t i = 0; i < cardFiles.size(); ++i) {
        if (cardFiles.nameEndsWith(i, extension))
            list.push_back(cardFiles[i]);
    }
}

void Scheme::composeLaunch(FileEntry entry)
{
    if (applicationPath == "*") {
        setPendingLaunch(entry.directory, entry.path, std::vector<std::string>());
        return;
    }
    std::string templates = definition.get("arguments");
    if (templates.empty())
        templates = "%s";
    setPendingLaunch(directoryOf(applicationPath), applicationPath,
                     buildArguments(templates, entry.path));
}

SDL_Surface* Scheme::getImage(const std::string& name)
{
    return cachedImage(images, directoryName, name);
}

ColorMap& Scheme::getColors()
{
    if (!colorsLoaded) {
        // The flag goes up before the reads, so a scheme without colour files is not tried again
        // at the next call.
        colorsLoaded = true;
        colors.read(resourcePath("_", "colors.txt"));
        colors.read(resourcePath(directoryName, "colors.txt"));
    }
    return colors;
}

std::string fillTemplate(const std::string& pattern, const std::string& path)
{
    std::string argument;
    argument.reserve(pattern.size() + path.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end sees '\0' here, so it falls through to the last branch
        // and stays as written.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == '%') {
            argument += '%';
            ++i;
        } else if (pattern[i] == '%' && next == 's') {
            // The path goes in whole and is not scanned again, so a "%s" inside a file name
            // survives.
            argument += path;
            ++i;
        } else {
            argument += pattern[i];
        }
    }
    return argument;
}

std::vector<std::string> buildArguments(const std::string& templates, const std::string& path)
{
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < templates.size()) {
        size_t blank = templates.find(' ', start);
        if (blank == std::string::npos)
            blank = templates.size();
        // Repeated blanks yield no empty arguments: "-f  %s" gives "-f" and the path. Splitting
        // comes before filling, so a path with blanks stays one argument.
        if (blank > start)
            arguments.push_back(fillTemplate(templates.substr(start, blank - start), path));
        start = blank + 1;
    }
    return arguments;
}
