// The console owner's card tree: `make card` on a PC and with an incomplete toolchain folder,
// and tools/card-tree updating a tree while keeping what the owner changed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/CommandRun.h"
#include "support/FatMount.h"
#include "support/TempDirectory.h"
#include "support/VfatCard.h"

namespace fs = std::filesystem;

namespace {

const std::string sourceDir = VAXIL_SOURCE_DIR;
const std::string binaryDir = VAXIL_BINARY_DIR;

// make in the source tree with this build as the host build; the outer make's job server
// and directory level are not passed on.
CommandRun makeCard(const std::string& arguments)
{
    return runCommand("cd " + shellQuoted(sourceDir) +
                      " && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory card JOBS=2"
                      " BUILD_DIR=" + shellQuoted(binaryDir) + " " + arguments + " 2>&1");
}

bool says(const CommandRun& run, const std::string& text)
{
    return run.output.find(text) != std::string::npos;
}

}  // namespace

TEST(MakeCard, PcBuildIsSaidSoAndASecondRunKeepsTheOwnersSchemes)
{
    TempDirectory scratch;
    const std::string card = scratch.file("card");
    const std::string schemes = card + "/vaxilschemes";

    const CommandRun first = makeCard("DESTDIR=" + shellQuoted(card));
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_TRUE(says(first, card + "/vaxil.gpe is a PC build for the desktop preview: it does not run on the console.\n"))
        << first.output;
    EXPECT_TRUE(says(first, "make preview SCHEMES=" + schemes + "\n")) << first.output;
    EXPECT_EQ(readFile(binaryDir + "/vaxil"), readFile(card + "/vaxil.gpe"));

    writeFile(schemes + "/mine/scheme.txt", "name Mine\nextension .mine\n");
    const std::string edited = readFile(schemes + "/games/scheme.txt") + "arguments --fullscreen\n";
    writeFile(schemes + "/games/scheme.txt", edited);
    const CommandRun second = makeCard("DESTDIR=" + shellQuoted(card));
    ASSERT_EQ(0, second.status) << second.output;
    EXPECT_TRUE(says(second, "kept your scheme folder mine\n")) << second.output;
    EXPECT_TRUE(says(second, "kept your changed games/scheme.txt (the shipped one is unchanged)\n")) << second.output;
    EXPECT_EQ("name Mine\nextension .mine\n", readFile(schemes + "/mine/scheme.txt"));
    EXPECT_EQ(edited, readFile(schemes + "/games/scheme.txt"));
    EXPECT_FALSE(fs::exists(schemes + "/games/scheme.txt.new")) << second.output;
}

TEST(MakeCard, MissingToolchainFolderIsNeverItsOwnExample)
{
    for (const std::string folder : {"/opt/open2x/gcc-4.1.1-glibc-2.3.6", "/nonexistent/open2x"}) {
        const CommandRun run = runCommand(shellQuoted(sourceDir + "/cmake/open2x-check") + " " + shellQuoted(folder) + " 2>&1");
        EXPECT_EQ(1, run.status);
        EXPECT_TRUE(says(run, "OPEN2X=" + folder + " is not a folder: ")) << run.output;
        EXPECT_TRUE(says(run, "bin/arm-open2x-linux-gcc")) << run.output;
        EXPECT_FALSE(says(run, "e.g. OPEN2X=" + folder)) << run.output;
    }
}

TEST(MakeCard, ToolchainFolderWithoutTheToolchainIsNamedBeforeCMakeRuns)
{
    TempDirectory scratch;
    const std::string empty = scratch.makeDirectory("open2x");
    const CommandRun run = makeCard("DESTDIR=" + shellQuoted(scratch.file("card")) +
                                    " CONSOLE_TOOLCHAIN=cmake/open2x.cmake OPEN2X=" + shellQuoted(empty));
    EXPECT_NE(0, run.status);
    EXPECT_TRUE(says(run, "OPEN2X=" + empty + " is not a complete Open2x toolchain; it lacks:\n")) << run.output;
    for (const char* missing : {"bin/arm-open2x-linux-gcc (the C compiler)", "bin/arm-open2x-linux-g++ (the C++ compiler)",
                                "bin/sdl-config", "libSDL_ttf.a"})
        EXPECT_TRUE(says(run, missing)) << missing << "\n" << run.output;
    EXPECT_FALSE(says(run, "CMake")) << run.output;
    EXPECT_FALSE(fs::exists(scratch.file("card"))) << run.output;
}

namespace {

// Writes a new file, as fusefat allows: a file there cannot be written over nor given a mode.
void ownerWrite(const std::string& path, const std::string& bytes)
{
    fs::remove(path);
    makeParentDirectories(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Three versions of a shipped schemes tree and a card tree to update with them.
class CardTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = scratch.write("build/vaxil", "program 2\n", 0755);
        ship("old", {{"_/colors.txt", "text 1\n"}, {"_/menu.ttf", "font\n"}, {"games/scheme.txt", "games 1\n"},
                     {"games/menuicon.png", "icon 1\n"}, {"games/fileicon.png", "file icon\n"},
                     {"videos/scheme.txt", "videos 1\n"}, {"films/scheme.txt", "films 1\n"},
                     {"films/menuicon.png", "films icon\n"}, {"music/retired.png", "retired\n"}});
        ship("new", {{"_/colors.txt", "text 2\n"}, {"_/menu.ttf", "font\n"}, {"games/scheme.txt", "games 2\n"},
                     {"games/menuicon.png", "icon 2\n"}, {"games/fileicon.png", "file icon\n"},
                     {"videos/scheme.txt", "videos 2\n"}, {"films/scheme.txt", "films 2\n"},
                     {"films/menuicon.png", "films icon\n"}, {"music/scheme.txt", "music 2\n"}});
        ship("newer", {{"_/colors.txt", "text 3\n"}, {"_/menu.ttf", "font\n"}, {"games/scheme.txt", "games 3\n"},
                       {"games/menuicon.png", "icon 3\n"}, {"games/fileicon.png", "file icon\n"},
                       {"videos/scheme.txt", "videos 3\n"}, {"films/scheme.txt", "films 3\n"},
                       {"films/menuicon.png", "films icon\n"}, {"music/scheme.txt", "music 3\n"}});
        card = scratch.file("card");
        schemes = card + "/vaxilschemes";
    }

    void ship(const std::string& version, std::initializer_list<std::pair<const char*, const char*>> files)
    {
        for (const auto& file : files)
            scratch.write(version + "/" + file.first, file.second);
    }

    // card-tree on `into` (the card by default), run as `prefix` says (environment, setsid...).
    CommandRun cardTree(const std::string& version, const std::string& options = "", const std::string& prefix = "",
                        const std::string& into = "")
    {
        return runCommand(prefix + " " + cardTreeCommand(version, options, into.empty() ? card : into) + " 2>&1");
    }

    std::string cardTreeCommand(const std::string& version, const std::string& options, const std::string& into)
    {
        return shellQuoted(sourceDir + "/tools/card-tree") + " " + options + " " + shellQuoted(program) + " " +
               shellQuoted(scratch.file(version)) + " " + shellQuoted(into);
    }

    // The owner's changes: an edited icon and font, an own scheme folder and file, the list
    // files the shell keeps in a scheme folder, a removed scheme and file, a renamed scheme.
    void changeAsTheOwner(const std::string& tree)
    {
        ownerWrite(tree + "/games/menuicon.png", "my icon\n");
        ownerWrite(tree + "/_/menu.ttf", "my font\n");
        ownerWrite(tree + "/games/Cave Quest.png", "my own\n");
        ownerWrite(tree + "/games/entries.txt", "recent\n");
        ownerWrite(tree + "/games/entries.txt.new", "recent, being written\n");
        ownerWrite(tree + "/mine/scheme.txt", "mine\n");
        fs::remove_all(tree + "/videos");
        fs::remove(tree + "/games/fileicon.png");
        // Copied and removed: fusefat loses the files of a folder it renames.
        for (const char* file : {"scheme.txt", "menuicon.png"})
            ownerWrite(tree + "/myfilms/" + file, readFile(tree + "/films/" + file));
        fs::remove_all(tree + "/films");
    }

    std::string schemeFile(const std::string& relative) { return readFile(schemes + "/" + relative); }
    bool schemeFileExists(const std::string& relative) { return fs::exists(schemes + "/" + relative); }

    TempDirectory scratch;
    std::string program, card, schemes;
};

// Every file below the directory with its bytes, one per line, sorted; temporary files
// (NAME.part) left out when asked.
std::string treeListing(const std::string& root, bool withTemporaryFiles = true)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && (withTemporaryFiles || entry.path().extension() != ".part"))
            lines.push_back(fs::relative(entry.path(), root).string() + ": " + readFile(entry.path()));
    std::sort(lines.begin(), lines.end());
    std::string listing;
    for (const std::string& line : lines)
        listing += line + "\n";
    return listing;
}

// The lines that say the owner changed something, in order.
std::string ownerChangeClaims(const std::string& output)
{
    std::istringstream lines(output);
    std::string line, claims;
    while (std::getline(lines, line))
        if (line.find("kept your") != std::string::npos || line.find("you removed") != std::string::npos ||
            line.find("renamed") != std::string::npos)
            claims += line + "\n";
    return claims;
}

// In the order of the shipped paths, then the files removed, then what else is the owner's.
const char* const claimsOnTheOwnersChanges[] = {
    "  kept your changed _/menu.ttf (the shipped one is unchanged)\n",
    "  myfilms looks like the shipped films, renamed: it is kept and not updated\n",
    "  kept your changed games/menuicon.png; the shipped one changed, and this version's is beside it as "
    "games/menuicon.png.new\n",
    "  did not bring back the shipped scheme folder videos: you removed it\n",
    "  did not bring back games/fileicon.png: you removed it\n",
    "  kept your scheme folder mine\n",
    "  kept your file games/Cave Quest.png\n",
    "  kept your file games/entries.txt\n",
    "  kept your file games/entries.txt.new\n"};

}  // namespace

TEST_F(CardTreeTest, FreshTreeGetsTheStrippedProgramAndTheShippedFiles)
{
    const std::string strip = scratch.write("strip", "#!/bin/sh\necho stripped > \"$1\"\n", 0755);
    const CommandRun run = cardTree("new", "--strip " + shellQuoted(strip));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("stripped\n", readFile(card + "/vaxil.gpe"));
    EXPECT_EQ("program 2\n", readFile(program)) << "the build's own program was stripped";
    EXPECT_EQ("games 2\n", schemeFile("games/scheme.txt"));
    EXPECT_EQ("music 2\n", schemeFile("music/scheme.txt"));
    EXPECT_TRUE(says(run, "Wrote " + schemes + ": 9 shipped files.\n")) << run.output;
}

TEST_F(CardTreeTest, UpdateReplacesWhatTheOwnerLeftAndKeepsWhatTheOwnerChanged)
{
    ASSERT_EQ(0, cardTree("old").status);
    changeAsTheOwner(schemes);

    for (int run = 1; run <= 2; ++run) {
        const CommandRun update = cardTree("new");
        ASSERT_EQ(0, update.status) << update.output;
        EXPECT_EQ("program 2\n", readFile(card + "/vaxil.gpe"));
        EXPECT_EQ("text 2\n", schemeFile("_/colors.txt")) << "unchanged shipped file replaced";
        EXPECT_EQ("games 2\n", schemeFile("games/scheme.txt"));
        EXPECT_EQ("music 2\n", schemeFile("music/scheme.txt")) << "new shipped file added";
        EXPECT_FALSE(schemeFileExists("music/retired.png")) << "file no longer shipped kept";
        EXPECT_EQ("my icon\n", schemeFile("games/menuicon.png"));
        EXPECT_EQ("icon 2\n", schemeFile("games/menuicon.png.new"));
        EXPECT_EQ("my font\n", schemeFile("_/menu.ttf"));
        EXPECT_FALSE(schemeFileExists("_/menu.ttf.new")) << "a new version of an unchanged shipped file";
        EXPECT_EQ("my own\n", schemeFile("games/Cave Quest.png"));
        EXPECT_EQ("recent\n", schemeFile("games/entries.txt"));
        EXPECT_EQ("recent, being written\n", schemeFile("games/entries.txt.new"));
        EXPECT_EQ("mine\n", schemeFile("mine/scheme.txt"));
        EXPECT_EQ("films 1\n", schemeFile("myfilms/scheme.txt")) << "the renamed scheme was updated";
        EXPECT_FALSE(schemeFileExists("films")) << "renamed shipped scheme brought back on run " << run;
        EXPECT_FALSE(schemeFileExists("videos")) << "removed shipped scheme brought back on run " << run;
        EXPECT_FALSE(schemeFileExists("games/fileicon.png")) << "removed shipped file brought back on run " << run;
        if (run == 1) {
            std::string claims;
            for (const char* line : claimsOnTheOwnersChanges)
                claims += line;
            EXPECT_EQ(claims, ownerChangeClaims(update.output)) << update.output;
            EXPECT_TRUE(says(update, "  removed music/retired.png: no longer shipped\n")) << update.output;
            EXPECT_TRUE(says(update, "  2 shipped files replaced, 1 added, 0 already up to date.\n")) << update.output;
        } else {
            // The icon's shipped version is the one beside it since the first run.
            EXPECT_TRUE(says(update, "  kept your changed games/menuicon.png (the shipped one is unchanged)\n"))
                << update.output;
            EXPECT_FALSE(says(update, "menuicon.png.new")) << update.output;
            EXPECT_TRUE(says(update, "  0 shipped files replaced, 0 added, 3 already up to date.\n")) << update.output;
        }
    }
}

// A tree made before it recorded what was shipped: what differs from the new version is the
// owner's, what equals it is up to date, a missing shipped scheme folder was removed.
TEST_F(CardTreeTest, TreeWithoutARecordCountsEveryDifferenceAsTheOwners)
{
    ASSERT_EQ(0, cardTree("old").status);
    fs::remove(schemes + "/.shipped-files");
    fs::remove_all(schemes + "/videos");

    const CommandRun update = cardTree("new");
    ASSERT_EQ(0, update.status) << update.output;
    EXPECT_EQ("text 1\n", schemeFile("_/colors.txt"));
    EXPECT_EQ("text 2\n", schemeFile("_/colors.txt.new"));
    EXPECT_TRUE(says(update, "  kept your _/colors.txt, which differs from the shipped one; this version's is beside "
                             "it as _/colors.txt.new\n")) << update.output;
    EXPECT_EQ("games 1\n", schemeFile("games/scheme.txt"));
    EXPECT_EQ("music 2\n", schemeFile("music/scheme.txt"));
    EXPECT_EQ("retired\n", schemeFile("music/retired.png"));
    EXPECT_FALSE(schemeFileExists("videos"));
    EXPECT_FALSE(schemeFileExists("games/fileicon.png.new")) << "an identical file got a new version";
    EXPECT_TRUE(says(update, "  0 shipped files replaced, 1 added, 3 already up to date.\n")) << update.output;
    EXPECT_TRUE(schemeFileExists(".shipped-files")) << "the updated tree has no record";
}

// The lists the shell keeps in a list scheme's folder are the owner's: an update neither
// replaces nor removes them, even when a shipped tree holds some, and names them only as kept.
TEST_F(CardTreeTest, TheOwnersListsAreLeftAloneAndOnlyNamedAsKept)
{
    ship("old", {{"recent/scheme.txt", "recent 1\n"}});
    ship("new", {{"recent/scheme.txt", "recent 2\n"}, {"recent/entries.txt", "shipped list\n"}});
    ASSERT_EQ(0, cardTree("old").status);
    EXPECT_FALSE(schemeFileExists("recent/entries.txt"));
    writeFile(schemes + "/recent/entries.txt", "games\t/mnt/sd/a.gpe\nend\n");
    writeFile(schemes + "/recent/entries.txt.new", "games\t/mnt/sd/b.gpe\nend\n");
    const CommandRun update = cardTree("new");
    ASSERT_EQ(0, update.status) << update.output;
    EXPECT_EQ("recent 2\n", schemeFile("recent/scheme.txt"));
    EXPECT_EQ("games\t/mnt/sd/a.gpe\nend\n", schemeFile("recent/entries.txt"));
    EXPECT_EQ("games\t/mnt/sd/b.gpe\nend\n", schemeFile("recent/entries.txt.new"));
    for (const char* list : {"recent/entries.txt", "recent/entries.txt.new"})
        EXPECT_TRUE(says(update, std::string("  kept your file ") + list + "\n")) << update.output;
    EXPECT_FALSE(says(update, "changed recent/entries.txt")) << update.output;
    EXPECT_FALSE(schemeFileExists("recent/entries.txt.new.new")) << update.output;
    EXPECT_EQ(std::string::npos, schemeFile(".shipped-files").find("entries.txt"));
}

// Stopped after each file it copies or renames, by SIGKILL (as by a card pulled out: nothing
// can be cleaned up) and by SIGINT (Ctrl-C in the terminal, which the renames ignore): stopped
// while writing, it changed nothing; the next update, with yet another version, removes what
// was left, finishes, and ends as if nothing had stopped, with the same claims about the
// owner's changes.
TEST_F(CardTreeTest, UpdateStoppedAfterAnyCopyOrRenameIsFinishedByTheNextOne)
{
    const std::string fakes = scratch.makeDirectory("fakes");
    for (const char* tool : {"cp", "mv"})
        scratch.write(std::string("fakes/") + tool,
                      "#!/bin/sh\n"
                      "calls=$(($(cat \"$CALLS\") + 1)); echo $calls > \"$CALLS\"\n"
                      "/usr/bin/" + std::string(tool) + " \"$@\" || exit\n"
                      "[ \"$calls\" != \"$STOP_AT\" ] || kill -$SIGNAL 0\n", 0755);
    const std::string calls = scratch.write("calls", "0\n");
    auto stoppedBy = [&](const std::string& signal, int step) {
        writeFile(calls, "0\n");
        return "env PATH=" + shellQuoted(fakes) + ":\"$PATH\" CALLS=" + shellQuoted(calls) + " SIGNAL=" + signal +
               " STOP_AT=" + std::to_string(step) + " setsid -w";
    };

    const std::string start = scratch.file("start"), reference = scratch.file("reference");
    ASSERT_EQ(0, cardTree("old", "", "", start).status);
    changeAsTheOwner(start + "/vaxilschemes");
    fs::copy(start, reference, fs::copy_options::recursive);
    ASSERT_EQ(0, cardTree("new", "", stoppedBy("KILL", 0), reference).status);
    const int steps = std::stoi(readFile(calls));
    const CommandRun finalUpdate = cardTree("newer", "", "", reference);
    ASSERT_EQ(0, finalUpdate.status) << finalUpdate.output;
    ASSERT_GT(steps, 10);

    for (const std::string signal : {"KILL", "INT"}) {
        int finished = 0, removed = 0, unchanged = 0, ignored = 0;
        for (int step = 1; step <= steps; ++step) {
            const std::string where = signal + " after step " + std::to_string(step) + "\n";
            fs::remove_all(card);
            fs::copy(start, card, fs::copy_options::recursive);
            const CommandRun stopped = cardTree("new", "", stoppedBy(signal, step));
            if (stopped.status == 0) {
                EXPECT_EQ("INT", signal) << where << stopped.output;
                ignored += 1;
            } else if (!schemeFileExists(".shipped-files.journal")) {
                unchanged += treeListing(start) == treeListing(card, false);
                if (signal == "INT")
                    EXPECT_EQ(treeListing(start), treeListing(card)) << where << stopped.output;
            }
            const CommandRun next = cardTree("newer");
            ASSERT_EQ(0, next.status) << next.output;
            EXPECT_EQ(treeListing(reference), treeListing(card)) << where << next.output;
            EXPECT_EQ(ownerChangeClaims(finalUpdate.output), ownerChangeClaims(next.output)) << where << next.output;
            finished += says(next, "Finished the update of " + schemes + " that had stopped part way.\n");
            removed += says(next, "temporary files of an update that had stopped part way.\n");
        }
        EXPECT_EQ(signal == "KILL", finished > 0) << signal << ": stopped while renaming";
        EXPECT_EQ(signal == "INT", ignored > 0) << signal << ": renames went on";
        EXPECT_GT(unchanged, 0) << signal << ": never stopped while writing";
        EXPECT_EQ(signal == "KILL", removed > 0) << signal << ": temporary files left";
    }
}

// A card that fills up while the update writes (a 192 KB tmpfs): nothing changes and
// nothing is left behind; once the owner makes room the next update ends as one that never
// failed.
TEST_F(CardTreeTest, UpdateOnAFullCardChangesNothingAndTheNextOneAfterMakingRoomSucceeds)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to mount a small tmpfs";
    fs::copy(scratch.file("new"), scratch.file("big"), fs::copy_options::recursive);
    scratch.write("big/games/background.png", std::string(64 * 1024, 'b'));
    const std::string reference = scratch.file("reference");
    ASSERT_EQ(0, cardTree("old", "", "", reference).status);
    changeAsTheOwner(reference + "/vaxilschemes");
    ASSERT_EQ(0, cardTree("big", "", "", reference).status);

    struct Tmpfs {
        explicit Tmpfs(const std::string& at) : path(at)
        {
            fs::create_directories(path);
            mounted = runCommand("mount -t tmpfs -o size=192k tmpfs " + shellQuoted(path) + " 2>&1").status == 0;
        }
        ~Tmpfs()
        {
            if (mounted)
                runCommand("umount " + shellQuoted(path));
        }
        std::string path;
        bool mounted;
    } small(card);
    ASSERT_TRUE(small.mounted);
    ASSERT_EQ(0, cardTree("old").status);
    changeAsTheOwner(schemes);
    const std::string before = treeListing(card);
    writeFile(schemes + "/mine/film.avi", std::string(64 * 1024, 'f'));

    const CommandRun full = cardTree("big");
    EXPECT_NE(0, full.status) << full.output;
    EXPECT_TRUE(says(full, "No space left on device")) << full.output;
    EXPECT_TRUE(says(full, "card-tree: stopped before changing anything in " + card + "\n")) << full.output;
    fs::remove(schemes + "/mine/film.avi");
    EXPECT_EQ(before, treeListing(card)) << full.output;

    const CommandRun next = cardTree("big");
    ASSERT_EQ(0, next.status) << next.output;
    EXPECT_EQ(treeListing(reference), treeListing(card)) << next.output;
    std::string claims;
    for (const char* line : claimsOnTheOwnersChanges)
        claims += line;
    EXPECT_EQ(claims, ownerChangeClaims(next.output)) << next.output;
}

namespace {

// A FAT card: fusefat on this machine, or the kernel's vfat in console/vfat-card mounted with
// these options (the kernel's defaults, or the code page and character set closest to the
// console's own kernels).
struct FatCard {
    const char* name;
    bool kernelVfat;
    const char* mountOptions;
};

const FatCard fatCards[] = {{"Fusefat", false, ""},
                            {"VfatDefaults", true, ""},
                            {"VfatCodepage437", true, "codepage=437,iocharset=iso8859-1,shortname=lower"}};

void PrintTo(const FatCard& card, std::ostream* out)
{
    *out << card.name;
}

struct Update {
    CommandRun run;
    std::string listing;  // the card tree after it
};

class ThreeUpdatesOnAFatCard : public CardTreeTest, public ::testing::WithParamInterface<FatCard> {
protected:
    // The updates with each version in turn on a card made with the old one and changed by
    // the owner; none, with the reason in skipped, when there is no such card here.
    std::vector<Update> update(const std::vector<const char*>& versions)
    {
        if (GetParam().kernelVfat)
            return updateOnVfat(versions);
        TempDirectory place;
        FatMount fat(place);
        if (!fat.mounted) {
            skipped = fat.reason;
            return {};
        }
        card = fat.mountPoint + "/card";
        schemes = card + "/vaxilschemes";
        EXPECT_EQ(0, cardTree("old").status);
        changeAsTheOwner(schemes);
        std::vector<Update> updates;
        for (const char* version : versions)
            updates.push_back({cardTree(version), treeListing(card)});
        return updates;
    }

    // The tree is made and changed here and copied onto the card at /mnt/sd/card; each update
    // runs there and the tree after it is copied back.
    std::vector<Update> updateOnVfat(const std::vector<const char*>& versions)
    {
        if (!vfatCardUnavailable().empty()) {
            skipped = vfatCardUnavailable();
            return {};
        }
        const std::string start = scratch.file("start");
        EXPECT_EQ(0, cardTree("old", "", "", start + "/card").status);
        changeAsTheOwner(start + "/card/vaxilschemes");
        TempDirectory seen;
        // card-tree is a PC's tool, and a PC's /dev has the fd link its bash needs.
        std::string script = "[ -e /dev/fd ] || ln -s /proc/self/fd /dev/fd\n";
        for (size_t i = 0; i < versions.size(); ++i) {
            const std::string out = shellQuoted(seen.file(std::to_string(i)));
            script += cardTreeCommand(versions[i], "", "/mnt/sd/card") + " > " + out + ".output 2>&1; echo $? > " + out +
                      ".status; cp -R /mnt/sd/card " + out + "\n";
        }
        // The updates take some 50 seconds: each process started under user-mode Linux costs
        // tens of milliseconds.
        const CommandRun run = runOnVfatCard(GetParam().mountOptions, script,
                                             "--timeout 240 --card " + shellQuoted(start) + " --bind " +
                                                 shellQuoted(scratch.path) + " --out " + shellQuoted(seen.path));
        EXPECT_EQ(0, run.status) << run.output;
        std::vector<Update> updates;
        for (size_t i = 0; i < versions.size() && fs::exists(seen.file(std::to_string(i))); ++i) {
            const std::string out = seen.file(std::to_string(i));
            updates.push_back({{readFile(out + ".output"), std::stoi(readFile(out + ".status"))}, treeListing(out)});
        }
        return updates;
    }

    std::string skipped;
};

}  // namespace

// fusefat can neither overwrite a file in place nor append to one, and the kernel's vfat
// keeps names in the code page and character set it is mounted with: three updates in a row,
// each with another version, so that every kind of file is written over an older one, end
// as on this machine's own file system and say the same about the owner's changes.
TEST_P(ThreeUpdatesOnAFatCard, EndAsOnThisMachine)
{
    const std::vector<const char*> versions = {"new", "newer", "new"};
    const std::vector<Update> updates = update(versions);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    ASSERT_EQ(versions.size(), updates.size());
    const std::string reference = scratch.file("reference");
    ASSERT_EQ(0, cardTree("old", "", "", reference).status);
    changeAsTheOwner(reference + "/vaxilschemes");

    for (size_t i = 0; i < versions.size(); ++i) {
        const CommandRun& run = updates[i].run;
        const CommandRun expected = cardTree(versions[i], "", "", reference);
        ASSERT_EQ(0, run.status) << versions[i] << "\n" << run.output;
        ASSERT_EQ(0, expected.status) << expected.output;
        EXPECT_EQ(treeListing(reference), updates[i].listing) << versions[i] << "\n" << run.output;
        EXPECT_EQ(ownerChangeClaims(expected.output), ownerChangeClaims(run.output)) << versions[i] << "\n" << run.output;
        EXPECT_TRUE(says(run, "  kept your changed games/menuicon.png; the shipped one changed, and this "
                              "version's is beside it as games/menuicon.png.new\n")) << run.output;
    }
    for (const char* file : {"vaxilschemes/games/menuicon.png.new: icon 2\n", "vaxilschemes/games/menuicon.png: my icon\n",
                             "vaxilschemes/games/scheme.txt: games 2\n"})
        EXPECT_NE(std::string::npos, updates.back().listing.find(file)) << file << updates.back().listing;
}

INSTANTIATE_TEST_SUITE_P(CardTree, ThreeUpdatesOnAFatCard, ::testing::ValuesIn(fatCards),
                         [](const ::testing::TestParamInfo<FatCard>& card) { return std::string(card.param.name); });
