// Faults on every file operation the shell makes on its own paths, injected one at a time with
// strace during start-up, a launch and the return, leaving, installing and restoring. After each
// fault the shell has carried on or ended through its fatal-error path, the console's menu is
// the stock menu or a complete start script, and the next start opens normally.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/e2e/Scenario.h"
#include "tests/e2e/fixtures/HostileFiles.h"
#include "tests/e2e/fixtures/Trace.h"

namespace fs = std::filesystem;

namespace {

// Makes single system calls of the shell fail and checks that it and the console's menu survive.
// Each case runs a journey once without the case's fault, to list the shell's own calls of one
// kind, then repeats it once for each of them with just that call failing. After each faulty run
// the menu files are judged and the shell is started again on the files left behind. A Phase holds
// what a journey needs, phaseTrace turns it into an strace command, and the fixture keeps the
// parsed trace of the latest run.
const char* const shellPath = tracedShellPath;

// The calls traced: every form glibc may use for the operations of the shell's own code.
const char* const tracedCalls = "openat,open,write,rename,renameat,renameat2,link,linkat,unlink,"
                                "unlinkat,fchmod,fsync,mount,mkdir,mkdirat,execve";

// menuProblem compares this byte for byte with the installed menu, and the Restore journey plants
// it, so it has to change together with the script the shell writes.
const std::string startScript = "#!/bin/sh\n"
                                "if [ -f '/tmp/vaxil/vaxil' ]; then\n"
                                "    exec '/tmp/vaxil/vaxil'\n"
                                "else\n"
                                "    cd /usr/gp2x\n"
                                "    exec /usr/gp2x/gp2xmenu_classic\n"
                                "fi\n";

// L and R go down together three times and stay down at the end, so the shell gets further chances
// to see the pair if one is missed.
const std::vector<std::string> leaveFromAnyScreen = {
    "down L", "down R", "up L", "up R", "down L", "down R", "up L", "up R", "down L", "down R"};

void musicFiles(Scenario& scenario)
{
    scenario.scheme("music", "name Music\napplication player.gpe\nextension .mod\n");
    scenario.schemeFile("music", "colors.txt", "background_color 102030FF\n");
    scenario.schemeFile("music", "menuicon.png", smallPng());
    scenario.schemeFile("_", "colors.txt", "text_color FFFFFFFF\n");
    scenario.schemeFile("_", "background.png", smallPng());
    // The player fails on purpose, with a status and a line on stderr, so that the shell's return
    // in the Launch journey has a failure to report.
    CardProgram player;
    player.exitStatus = 3;
    player.stderrText = "player: bad tune\n";
    scenario.cardProgram("apps/player.gpe", player);
    scenario.cardFile("a.mod", "tune\n");
    scenario.cardFile("a.png", smallPng());
    scenario.cardFile("b.mod", "tune\n");
}

// strace is limited to these paths, so a call on a path not listed here never becomes a target.
// The ".new" names are listed too, so that faults also strike while a file is being replaced.
const std::vector<std::string> musicPaths = {
    "/tmp/vaxil/vaxilschemes", "/tmp/vaxil/vaxilschemes/_",
    "/tmp/vaxil/vaxilschemes/_/menu.ttf", "/tmp/vaxil/vaxilschemes/_/files.ttf",
    "/tmp/vaxil/vaxilschemes/_/popup.ttf", "/tmp/vaxil/vaxilschemes/_/colors.txt",
    "/tmp/vaxil/vaxilschemes/_/background.png", "/tmp/vaxil/vaxilschemes/music",
    "/tmp/vaxil/vaxilschemes/music/scheme.txt", "/tmp/vaxil/vaxilschemes/music/colors.txt",
    "/tmp/vaxil/vaxilschemes/music/menuicon.png", "/mnt/sd", "/mnt/sd/apps",
    "/mnt/sd/apps/player.gpe", "/mnt/sd/a.mod", "/mnt/sd/a.png", "/mnt/sd/b.mod",
    "/tmp/shm_vaxil", "/tmp/shm_vaxil/state", "/tmp/shm_vaxil/state.new",
    "/tmp/shm_vaxil/launcher.sh", "/tmp/shm_vaxil/launcher.sh.new", "/tmp/shm_vaxil/stdout.txt",
    "/tmp/shm_vaxil/stderr.txt"};

const std::vector<std::string> menuPaths = {
    "/usr/gp2x", "/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu.new", "/usr/gp2x/gp2xmenu_classic",
    "/usr/gp2x/gp2xmenu_classic.new"};

// One journey: the files it needs, what the first run starts from, and the paths watched.
struct Phase {
    // Run for the faulty start and again for the start after it, so it should lay down only what
    // both may begin with.
    std::function<void(Scenario&)> files;
    // Run for the traced start only. Files whose fate is under test are planted here, as Restore
    // does with the menu; the next start then gets them from what the faulty run left.
    std::function<void(Scenario&)> start;
    std::vector<std::string> paths;
    // An strace injection expression that goes in beside the one under test, in the clean run as
    // well. Empty means none.
    std::string alwaysInjected;  // a fault in force for the whole run, if any
};

// A name that matches none of the tests below yields the Restore journey, so a misspelt phase in
// the table is not reported here.
Phase phaseNamed(const std::string& name)
{
    if (name == "Launch")  // start-up, a launch, the return with a failure report, leaving
        return {musicFiles,
                [](Scenario& s) {
                    // Two visits, because the shell runs twice: the first ends with the launch,
                    // the second drives the shell that comes back.
                    s.visit({"press A", "press A"});
                    std::vector<std::string> back{"press B"};
                    back.insert(back.end(), leaveFromAnyScreen.begin(), leaveFromAnyScreen.end());
                    s.visit(back);
                },
                musicPaths};
    auto install = [](Scenario& s) {
        s.visit({"press START", "press DOWN", "press A", "down L", "down SELECT", "up SELECT",
                 "up L", "press A", "down L", "down R"});
    };
    if (name == "Install")
        return {musicFiles, install, menuPaths};
    // With link always failing, the same button presses lead the installer to its other way of
    // keeping the stock menu, whose calls then become targets.
    if (name == "InstallByCopy")  // where the file system has no hard links
        return {musicFiles, install, menuPaths, "link:error=EPERM"};
    return {musicFiles,  // Restore
            [](Scenario& s) {
                s.gp2xFile("gp2xmenu", startScript);
                s.gp2xFile("gp2xmenu_classic", Scenario::stockMenuScript());
                s.visit({"press START", "press DOWN", "press DOWN", "press A", "press A",
                         "down L", "down R"});
            },
            menuPaths};
}

std::vector<std::string> phaseTrace(const Scenario& scenario, const Phase& phase,
                                    const std::string& injection)
{
    std::vector<std::string> options{"-e", std::string("trace=") + tracedCalls};
    options.insert(options.end(), {"-P", shellPath});  // its start tells whose calls follow
    for (const std::string& path : phase.paths)
        options.insert(options.end(), {"-P", path});
    return straceCommand(outputDirectoryOf(scenario) + "/strace.log", options,
                         {phase.alwaysInjected, injection});
}

struct SavedFile {
    std::string name;
    std::string contents;
    mode_t mode;
};

// A missing directory gives an empty list. lstat does not follow links, so symbolic links are left
// out along with directories. The mask drops the file type from the mode: 0100755 becomes 0755.
std::vector<SavedFile> savedFiles(const std::string& directory)
{
    std::vector<SavedFile> files;
    if (!fs::is_directory(directory))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        struct stat status;
        lstat(entry.path().c_str(), &status);
        if (S_ISREG(status.st_mode))
            files.push_back({entry.path().filename(), readFile(entry.path()), status.st_mode & 07777});
    }
    return files;
}

// Empty when /usr/gp2x holds the stock menu, or a complete start script with the stock menu
// under its classic name; otherwise what is wrong.
std::string menuProblem(const RunResult& result)
{
    const std::string stock = Scenario::stockMenuScript();
    const std::string menu = result.gp2xFile("gp2xmenu");
    // A missing file fails this check as well, so the later ones can rely on a menu being there.
    if (result.fileMode("gp2x/gp2xmenu") != 0755)
        return "/usr/gp2x/gp2xmenu is missing or not executable";
    // A stock menu with a classic copy beside it passes, since an interrupted install or restore
    // may end that way. Only the start script makes the copy mandatory, because it executes it
    // when the shell is gone.
    if (menu == startScript && result.gp2xFile("gp2xmenu_classic") != stock)
        return "the start script has no classic shell to fall back to";
    if (menu != stock && menu != startScript)
        return "/usr/gp2x/gp2xmenu is neither the stock menu nor the start script";
    for (const std::string& name : result.gp2xFiles())
        if (name != "gp2xmenu" && name != "gp2xmenu_classic")
            return "/usr/gp2x/" + name + " is left over";
    return "";
}

// The shell carried on to a hand-over (or the failed start it reports), ended through the
// fatal-error path, or was still waiting for buttons when the script ran out.
bool endedAsItShould(const RunResult& result)
{
    std::string out = result.stdoutText;
    // Searching from the last character but one skips the final newline. For "a\nDropping back to
    // x\n", 21 characters, it starts at 19 and finds the newline at 1, so the last line begins at
    // 2. Output of a single line, or none, gives 0.
    std::string::size_type lastLine = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
    lastLine = lastLine == std::string::npos ? 0 : lastLine + 1;
    // Both phrases are 17 characters long, which is the length compared; another phrase needs its
    // own number.
    return result.inputUsedUp || out.compare(lastLine, 17, "Dropping back to ") == 0 ||
        out.compare(lastLine, 17, "Error launching: ") == 0 ||
        result.stderrText.find("Irrecoverable error: ") != std::string::npos;
}

struct FaultCase {
    const char* phase;
    const char* call;
    const char* error;
};

// GoogleTest finds this by argument lookup and prints a case as "Launch openat EIO" where it would
// otherwise dump the struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.phase << " " << c.call << " " << c.error; }

class FileOperationFault : public ::testing::TestWithParam<FaultCase> {
protected:
    // Every run gets a new Scenario, so no fault can affect a later run through its files. The
    // member trace is overwritten each time, and callers must copy what they want to keep.
    RunResult runPhase(const Phase& phase, const std::string& injection)
    {
        Scenario scenario;
        phase.files(scenario);
        phase.start(scenario);
        runShellUnder(scenario, phaseTrace(scenario, phase, injection));
        RunResult result = scenario.run(60);
        trace = readTrace(readFile(outputDirectoryOf(scenario) + "/strace.log"));
        return result;
    }

    // A start of the shell on what the faulty run left behind, leaving at once.
    RunResult nextStart(const Phase& phase, const RunResult& faulty)
    {
        // The left-over files are read into memory before the new Scenario exists, so its set-up
        // cannot alter them. They are laid down after the phase's own files. No strace is used
        // here: this start is free of faults.
        std::vector<SavedFile> shm = savedFiles(faulty.outputDirectory + "/shm");
        std::vector<SavedFile> gp2x = savedFiles(faulty.outputDirectory + "/gp2x");
        Scenario scenario;
        phase.files(scenario);
        for (const SavedFile& file : shm)
            scenario.shmFile(file.name, file.contents);
        for (const SavedFile& file : gp2x)
            scenario.gp2xFile(file.name, file.contents, file.mode);
        scenario.visit(leaveFromAnyScreen);
        return scenario.run(60);
    }

    std::vector<TracedCall> trace;
};

}  // namespace

TEST_P(FileOperationFault, EachFailureLeavesAWorkingShellAndMenu)
{
    REQUIRE_CONSOLE_STAND_IN();
    std::string whyNot = toolMissing(stracePath);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    const FaultCase& c = GetParam();
    const Phase phase = phaseNamed(c.phase);

    RunResult clean = runPhase(phase, "");
    ASSERT_EQ(troubleIn(clean), "") << clean.describe();
    // Copied out of the member because the first faulty run below replaces it. Only calls marked
    // as the shell's own count, not those of the programs it starts.
    std::vector<TracedCall> targets;
    for (const TracedCall& call : trace)
        if (call.own && call.call == c.call)
            targets.push_back(call);
    // Without this check a journey that no longer makes the call would pass with nothing tested.
    ASSERT_FALSE(targets.empty()) << "the journey makes no " << c.call << " of its own";

    for (const TracedCall& target : targets) {
        SCOPED_TRACE(target.text);
        // Builds, for example, "openat:error=EIO:when=3", which fails only the third such call.
        RunResult faulty = runPhase(phase, std::string(c.call) + ":error=" + c.error +
                                               ":when=" + std::to_string(target.ordinal));
        int injections = 0;
        for (const TracedCall& call : trace) {
            // The phase's standing fault is marked as injected too; comparing the call name keeps
            // InstallByCopy's failing link out of the count.
            if (!call.injected || call.call != c.call)
                continue;
            ++injections;
            // The ordinal is valid only while both runs make the same calls up to the fault. A
            // different text means another call was hit than the one chosen from the clean run.
            EXPECT_EQ(call.text, target.text) << "the run took another way before the fault";
        }
        EXPECT_EQ(injections, 1);
        EXPECT_EQ(troubleIn(faulty), "") << faulty.describe();
        EXPECT_TRUE(endedAsItShould(faulty)) << faulty.describe();
        EXPECT_EQ(menuProblem(faulty), "");

        RunResult next = nextStart(phase, faulty);
        EXPECT_EQ(troubleIn(next), "") << next.describe();
        // Input left over shows that the shell ended by its own decision and was not still waiting
        // for buttons when they ran out. With the empty stderr below, it means nothing left behind
        // disturbed the start.
        EXPECT_FALSE(next.inputUsedUp) << next.describe();
        EXPECT_NE(next.stdoutText.find("Dropping back to "), std::string::npos) << next.describe();
        EXPECT_EQ(next.stderrText, "") << next.describe();
    }
    RecordProperty("faults_injected", static_cast<int>(targets.size()));
    std::printf("%s %s: %zu faults injected\n", c.phase, c.call, targets.size());
}

// Each row costs one clean run plus two starts for every matching call, so a call made often makes
// its case slow.
INSTANTIATE_TEST_SUITE_P(
    Table, FileOperationFault,
    ::testing::Values(FaultCase{"Launch", "openat", "EIO"}, FaultCase{"Launch", "write", "ENOSPC"},
                      FaultCase{"Launch", "unlink", "EROFS"}, FaultCase{"Launch", "fchmod", "EPERM"},
                      FaultCase{"Launch", "rename", "EIO"}, FaultCase{"Launch", "mkdir", "EROFS"},
                      FaultCase{"Launch", "mount", "ENODEV"}, FaultCase{"Launch", "execve", "EACCES"},
                      FaultCase{"Install", "openat", "EROFS"}, FaultCase{"Install", "write", "ENOSPC"},
                      FaultCase{"Install", "fsync", "EIO"}, FaultCase{"Install", "fchmod", "EPERM"},
                      FaultCase{"Install", "link", "EPERM"}, FaultCase{"Install", "unlink", "EROFS"},
                      FaultCase{"Install", "rename", "EIO"},
                      FaultCase{"InstallByCopy", "openat", "EIO"},
                      FaultCase{"InstallByCopy", "write", "ENOSPC"},
                      FaultCase{"InstallByCopy", "fsync", "EIO"},
                      FaultCase{"InstallByCopy", "fchmod", "EPERM"},
                      FaultCase{"InstallByCopy", "unlink", "EROFS"},
                      FaultCase{"InstallByCopy", "rename", "EIO"}, FaultCase{"Restore", "rename", "EIO"},
                      FaultCase{"Restore", "unlink", "EROFS"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // The error is not part of the name, and GoogleTest needs names to be unique, so a second
        // row with the same phase and call would clash.
        return std::string(info.param.phase) + "_" + info.param.call;
    });
