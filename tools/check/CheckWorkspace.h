// The private directory through which scheme-check's readers see an author's folder
// as a "vaxilschemes" tree beside the program and the card as ".../mnt/sd".
#ifndef VAXIL_TOOLS_CHECKWORKSPACE_H
#define VAXIL_TOOLS_CHECKWORKSPACE_H

#include <string>
#include <vector>

// How the author's folder becomes the schemes tree the shell reads, as make preview
// runs it: a folder holding a scheme.txt is the one scheme of a tree, and a tree
// without "_" of its own gets the shipped one.
struct TreeLayout {
    TreeLayout(const std::string& folder, const std::string& shippedShared);

    bool assembled() const { return oneScheme || !sharedAdded.empty(); }

    std::string folder;
    bool oneScheme;           // folder holds a scheme.txt
    std::string sharedAdded;  // the shipped "_" linked in, or ""
};

// Everything lives in a new directory below $TMPDIR (or /tmp) and goes with the
// object; the author's folder and card are only linked to, never written.
class CheckWorkspace {
public:
    // card is "" for an empty card.
    CheckWorkspace(const TreeLayout& layout, const std::string& card);
    ~CheckWorkspace();

    std::string schemesTree() const { return root + "/vaxilschemes"; }
    std::string cardRoot() const { return root + "/mnt/sd"; }

    std::string root;
    bool ready = false;

private:
    CheckWorkspace(const CheckWorkspace&) = delete;
    CheckWorkspace& operator=(const CheckWorkspace&) = delete;
    bool makeDirectory(const std::string& path);
    bool link(const std::string& target, const std::string& path);
    bool assemble(const TreeLayout& layout);

    std::vector<std::string> links;        // made, in order
    std::vector<std::string> directories;  // made, in order
};

#endif
