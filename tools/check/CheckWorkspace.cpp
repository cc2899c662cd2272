// The schemes tree and the card as the shell sees them, made of links.
#include "tools/check/CheckWorkspace.h"

#include <cstdlib>

#include <unistd.h>
#include <sys/stat.h>

#include "catalogue/DirectoryReader.h"
#include "catalogue/PathFunctions.h"

// Builds a temporary directory in which links put the author's folder and card where the readers
// expect them. TreeLayout first decides whether the folder can be linked whole or a tree must be
// assembled around it. CheckWorkspace then records each directory and link it makes, and its
// destructor removes them, also after a failure half way. Callers must look at ready before using
// the paths.
TreeLayout::TreeLayout(const std::string& folder, const std::string& shippedShared)
    : folder(folder), oneScheme(fileExists(folder + "/scheme.txt"))
{
    // A single scheme gets the shipped "_" whatever it holds, since its folder becomes one
    // directory inside the tree and not the tree itself.
    if (!shippedShared.empty() && isDirectory(shippedShared) && (oneScheme || !isDirectory(folder + "/_")))
        sharedAdded = shippedShared;
}

CheckWorkspace::CheckWorkspace(const TreeLayout& layout, const std::string& card)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/scheme-check.XXXXXX";
    // mkdtemp writes the chosen name over the XXXXXX in place. If it fails, root stays empty and
    // the destructor has nothing to remove.
    if (!mkdtemp(&pattern[0]))
        return;
    root = pattern;
    // The order counts: mnt must exist before the card goes into it, and the first failure skips
    // the later steps.
    ready = makeDirectory(root + "/mnt") && (card.empty() ? makeDirectory(cardRoot()) : link(card, cardRoot()))
            && (layout.assembled() ? assemble(layout) : link(layout.folder, schemesTree()));
}

CheckWorkspace::~CheckWorkspace()
{
    // Links go first because rmdir takes only empty directories; unlink removes the link and
    // leaves its target. Both loops run backwards, so "/mnt/sd" goes before "/mnt".
    for (std::vector<std::string>::size_type i = links.size(); i-- > 0;)
        unlink(links[i].c_str());
    for (std::vector<std::string>::size_type i = directories.size(); i-- > 0;)
        rmdir(directories[i].c_str());
    if (!root.empty())
        rmdir(root.c_str());
}

bool CheckWorkspace::makeDirectory(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0)
        return false;
    directories.push_back(path);
    return true;
}

bool CheckWorkspace::link(const std::string& target, const std::string& path)
{
    if (symlink(target.c_str(), path.c_str()) != 0)
        return false;
    links.push_back(path);
    return true;
}

// A tree of its own: a link for each entry of the folder (or for the folder itself,
// as the one scheme) and for the shipped "_".
bool CheckWorkspace::assemble(const TreeLayout& layout)
{
    if (!makeDirectory(schemesTree()))
        return false;
    const std::string tree = schemesTree() + "/";
    if (layout.oneScheme) {
        // The folder's last part names the scheme: "/home/me/games" is linked as "games". Without
        // a slash, npos + 1 is 0 and the whole name is used.
        if (!link(layout.folder, tree + layout.folder.substr(layout.folder.rfind('/') + 1)))
            return false;
    } else {
        DirectoryReader reader(layout.folder, "");
        std::string name;
        while (reader.next(name))
            if (name != "." && name != ".." && !link(layout.folder + "/" + name, tree + name))
                return false;
    }
    return layout.sharedAdded.empty() || link(layout.sharedAdded, tree + "_");
}
