// Fuzz target: argument templates and the launch a scheme composes from them,
// checked against a reading of the template rules written another way.
// Input: templates, a zero byte, the chosen file's path, a zero byte, the application path.
#include "FuzzSupport.h"
#include "catalogue/Scheme.h"
#include "config/ResourcePath.h"
#include "core/Launch.h"

namespace {

// Built once in LLVMFuzzerInitialize and shared by every input, so checkComposedLaunch must
// overwrite the fields it relies on before each launch.
Scheme* scheme = 0;

std::string withPathMarksReplaced(const std::string& piece, const std::string& path)
{
    std::string result;
    std::size_t start = 0;
    // The search moves on in piece, never in result, so a "%s" that the path itself holds is not
    // filled again. With the path "/p", "a%sb%s" gives "a/pb/p".
    for (std::size_t mark; (mark = piece.find("%s", start)) != std::string::npos; start = mark + 2)
        result += piece.substr(start, mark - start) + path;
    return result + piece.substr(start);
}

// Doubled percent signs are paired from the left first; "%s" is then the path
// in each piece between them.
std::string referenceFill(const std::string& pattern, const std::string& path)
{
    std::string result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pair = pattern.find("%%", start);
        // Without a further pair the length is npos less start, which substr cuts to the rest of
        // the pattern. With the path "/p", "%%%s" gives "%/p", while "%%s" gives a plain "%s",
        // because its first two signs are already used up.
        result += withPathMarksReplaced(pattern.substr(start, pair - start), path);
        if (pair == std::string::npos)
            return result;
        result += '%';
        start = pair + 2;
    }
}

std::vector<std::string> referenceArguments(const std::string& templates, const std::string& path)
{
    std::vector<std::string> arguments;
    std::string pattern;
    // The added blank ends the last template, and runs of blanks leave an empty pattern that is
    // passed over. Splitting comes before filling, so blanks in the path do not split an argument:
    // "-f %s" with "/a b" gives "-f" and "/a b".
    for (char byte : templates + ' ') {
        if (byte != ' ') {
            pattern += byte;
        } else if (!pattern.empty()) {
            arguments.push_back(referenceFill(pattern, path));
            pattern.clear();
        }
    }
    return arguments;
}

std::string textBeforeLastSlash(const std::string& path)
{
    // A backslash counts as a separator too. A name without either gives an empty directory, and
    // so does "/x", whose only slash comes first.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void checkComposedLaunch(const std::string& templates, const std::string& path,
                         const std::string& application)
{
    // Clearing drops whatever an earlier input left, so "arguments" is the one key in this
    // definition.
    scheme->definition.entries.clear();
    scheme->definition.entries["arguments"] = templates;
    scheme->applicationPath = application;
    FileEntry entry;
    entry.path = path;
    entry.directory = textBeforeLastSlash(path);
    scheme->composeLaunch(entry);

    const bool fileItself = application == "*";
    requireEqual(fileItself ? entry.path : application, pendingLaunch.program,
                 "the launch starts the application, or the file itself for \"*\"");
    requireEqual(fileItself ? entry.directory : textBeforeLastSlash(application),
                 pendingLaunch.workingDirectory, "the launch runs in the program's directory");
    // Only an entirely empty template text stands for "%s"; one made of blanks alone is not empty
    // and gives no arguments. A launch of the file itself takes none, whatever the templates say.
    const std::vector<std::string> arguments = fileItself
        ? std::vector<std::string>()
        : referenceArguments(templates.empty() ? "%s" : templates, path);
    requireEqual(arguments, pendingLaunch.argumentList, "the launch has the templates' arguments");
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceStandardOutput();
    // Assigned before the Scheme is constructed, so that a lookup made there during construction
    // already sees this path.
    schemesDirectory = "/nonexistent/vaxil-fuzz";
    scheme = new Scheme("template");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> fields = zeroSeparatedFields(inputText(data, size));
    // Short input gets empty fields and surplus fields are dropped, so the three indexes below are
    // valid. The references are taken afterwards because resizing can move the strings.
    fields.resize(3);
    const std::string& templates = fields[0];
    const std::string& path = fields[1];

    requireEqual(referenceFill(templates, path), fillTemplate(templates, path),
                 "a template is filled as \"%s\" and \"%%\" read");
    // Called directly, buildArguments must give no arguments for empty templates; the "%s" default
    // is expected only of composeLaunch.
    requireEqual(referenceArguments(templates, path), buildArguments(templates, path),
                 "each blank-separated template gives one argument");
    checkComposedLaunch(templates, path, fields[2]);
    return 0;
}
