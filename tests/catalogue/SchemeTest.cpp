// A scheme's keys: display name, application, file filter and argument templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Scheme.h"
#include "config/ResourcePath.h"
#include "support/TempDirectory.h"

namespace {

// Checks how the text of a scheme becomes names, application paths, arguments, file lists and
// colours. The template tests call fillTemplate and buildArguments directly on tables of inputs.
// The fixture tests go through scheme(), which writes scheme.txt below a temporary tree and then
// constructs the Scheme that reads from there. The global schemesDirectory ties the two together:
// the fixture points it at the tree before a test body runs.
FileEntry cardEntry(const std::string& path)
{
    FileEntry file;
    file.path = path;
    // The last slash belongs to neither part: "/mnt/sd/already" gives directory "/mnt/sd" and name
    // "already".
    file.directory = path.substr(0, path.rfind('/'));
    file.name = path.substr(path.rfind('/') + 1);
    return file;
}

// The card list of the paths, in the order given.
void card(CardFiles& files, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        files.add(path.substr(0, path.rfind('/')), path.substr(path.rfind('/') + 1));
}

class SchemeTest : public testing::Test {
protected:
    SchemeTest() { schemesDirectory = tree.path; }

    // A scheme whose scheme.txt holds text.
    Scheme& scheme(const std::string& text, const std::string& directory = "s")
    {
        // Calls that keep the default directory overwrite the same s/scheme.txt, so the text has
        // to be written before the Scheme for that case is constructed.
        tree.write(directory + "/scheme.txt", text);
        schemes.emplace_back(new Scheme(directory));
        return *schemes.back();
    }

    TempDirectory tree;
    // Holding pointers keeps the references returned by scheme() valid when the vector grows.
    std::vector<std::unique_ptr<Scheme>> schemes;
};

}

TEST(ArgumentTemplates, FillTemplateSubstitutesOnlyThePathAndDoubledPercents)
{
    const std::string path = "/mnt/sd/my games/it's \"x\".gba";
    // Reading goes left to right and a doubled percent is used up as a pair: "%%s" gives "%s",
    // while "%%%s" gives "%" and then the path. Other percent sequences, and a lone percent at the
    // end, stay as written.
    const struct { const char* pattern; std::string filled; } cases[] = {
        {"%s", path},
        {"--file=%s", "--file=" + path},
        {"%%s", "%s"},
        {"100%%", "100%"},
        {"%%%s", "%" + path},
        {"%s:%s", path + ":" + path},
        {"%d%x%n%5s%", "%d%x%n%5s%"},
        {"a%", "a%"},
        {"%", "%"},
        {"-v\t%s", "-v\t" + path},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filled, fillTemplate(c.pattern, path)) << c.pattern;

    // The path has 5008 characters, so a fixed buffer of a few kilobytes would cut the result
    // short.
    const std::string longPath = "/mnt/sd/" + std::string(5000, 'p');
    EXPECT_EQ("-f" + longPath, fillTemplate("-f%s", longPath));
}

TEST(ArgumentTemplates, BlanksSeparateTemplatesAndNoArgumentIsEmpty)
{
    const std::string p = "/mnt/sd/a.gpe";
    // Runs of blanks produce no empty arguments, and a tab does not separate: "-x\t-y %%" gives
    // two arguments, not three.
    const struct { const char* templates; std::vector<std::string> arguments; } cases[] = {
        {"%s", {p}},
        {"-a  -b %s", {"-a", "-b", p}},
        {"   ", {}},
        {"  %s  ", {p}},
        {"-x\t-y %%", {"-x\t-y", "%"}},
        {"--file=%s -q", {"--file=" + p, "-q"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.arguments, buildArguments(c.templates, p)) << "[" << c.templates << "]";
}

TEST_F(SchemeTest, DisplayNameFallsBackToTheDirectoryName)
{
    // An empty name counts as no name, keys are case-sensitive, and the first of two names wins.
    const struct { const char* text; const char* directory; const char* shown; } cases[] = {
        {"name Game Boy\n", "gb", "Game Boy"},
        {"extension .gb\n", "plain", "plain"},
        {"name \n", "emptyname", "emptyname"},
        {"Name Upper\n", "casekey", "casekey"},
        {"name First\nname Second\n", "twice", "First"},
        {"", "with blank", "with blank"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, scheme(c.text, c.directory).displayName()) << c.directory;
}

TEST_F(SchemeTest, ResolveApplicationTakesTheFirstTailMatchInListOrder)
{
    CardFiles files;
    card(files, {"/mnt/sd/b/emu.gpe", "/mnt/sd/a/myemu.gpe", "/mnt/sd/emus/gba/gba.gpe"});
    // The text is compared with the end of the full path, not with whole file names: "a.gpe"
    // matches "gba.gpe". "emu.gpe" also fits myemu.gpe, but b/emu.gpe comes earlier in the list. A
    // missing or empty application gives "*" and counts as found.
    const struct { const char* text; bool found; const char* path; } cases[] = {
        {"application emu.gpe\n", true, "/mnt/sd/b/emu.gpe"},
        {"application myemu.gpe\n", true, "/mnt/sd/a/myemu.gpe"},
        {"application /mnt/sd/emus/gba/gba.gpe\n", true, "/mnt/sd/emus/gba/gba.gpe"},
        {"application a.gpe\n", true, "/mnt/sd/emus/gba/gba.gpe"},
        {"application *\n", true, "*"},
        {"application \n", true, "*"},
        {"arguments -x %s\n", true, "*"},
        {"application EMU.gpe\n", false, ""},
        {"application /usr/bin/emu.gpe\n", false, ""},
    };
    for (const auto& c : cases) {
        Scheme& s = scheme(c.text);
        EXPECT_EQ(c.found, s.resolveApplication(files)) << c.text;
        EXPECT_EQ(c.path, s.applicationPath) << c.text;
    }
    EXPECT_FALSE(scheme("application emu.gpe\n").resolveApplication(CardFiles()));
}

TEST_F(SchemeTest, FilterFilesMatchesTheNameSuffixExactly)
{
    CardFiles files;
    card(files, {"/mnt/sd/game.gpe", "/mnt/sd/game.GPE", "/mnt/sd/xgpe", "/mnt/sd/x.gpe/readme",
                 "/mnt/sd/gpe", "/mnt/sd/a.gpe,.gba"});
    // The extension is one literal suffix, so ".gpe,.gba" is not a list of two. It is tested
    // against the name alone, which is why readme inside x.gpe is left out. Without an extension,
    // every file passes.
    const struct { const char* text; std::vector<std::string> names; } cases[] = {
        {"extension .gpe\n", {"game.gpe"}},
        {"extension gpe\n", {"game.gpe", "xgpe", "gpe"}},
        {"extension .GPE\n", {"game.GPE"}},
        {"extension .gpe,.gba\n", {"a.gpe,.gba"}},
        {"name all\n", {"game.gpe", "game.GPE", "xgpe", "readme", "gpe", "a.gpe,.gba"}},
        {"extension longer-than-any-name\n", {}},
    };
    for (const auto& c : cases) {
        // The list starts with one entry to show that filterFiles appends and leaves earlier
        // entries in place.
        std::vector<FileEntry> list(1, cardEntry("/mnt/sd/already"));
        scheme(c.text).filterFiles(files, list);
        std::vector<std::string> names;
        for (size_t i = 1; i < list.size(); ++i)
            names.push_back(list[i].name);
        EXPECT_EQ("already", list[0].name);
        EXPECT_EQ(c.names, names) << c.text;
    }
}

TEST_F(SchemeTest, ColorsAreTheSharedTableOverriddenByTheScheme)
{
    tree.write("_/colors.txt", "box_color 11111111\ntext_color 22222222\n");
    tree.write("s/colors.txt", "box_color 33333333\n");
    Scheme& s = scheme("");
    EXPECT_EQ(0x33333333u, s.getColors().get("box_color", 0));
    EXPECT_EQ(0x22222222u, s.getColors().get("text_color", 0));
    // Comparing addresses shows that a second call returns the same table object.
    EXPECT_EQ(&s.getColors(), &s.getColors());
}
