// Installing the start script over the stock menu and restoring it, on a
// directory of their own, including every file operation failing in turn.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Launch.h"
#include "core/SystemShell.h"
#include "support/TempDirectory.h"

namespace {

// Ends after its first line's command when run, so the bytes after it need not be text.
const std::string stockMenu =
    std::string("#!/bin/sh\necho \"classic in $PWD\" > \"$0.ran\"\nexit 0\n") + '\0' + "\x01\xff";

class MenuFiles : public ::testing::Test {
protected:
    void SetUp() override { writeFile(menu(), stockMenu, 0755); }

    std::string menu() const { return dir.file("gp2xmenu"); }
    std::string classic() const { return dir.file("gp2xmenu_classic"); }
    std::string scriptFor(const std::string& shellProgram) const
    {
        return startScriptText(shellProgram, dir.path);
    }
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempDirectory dir;
};

TEST_F(MenuFiles, InstallThenRestoreGivesBackTheStockMenu)
{
    ASSERT_TRUE(installAsDefaultShellIn(dir.path, "/mnt/sd/vaxil/vaxil.gpe"));
    EXPECT_EQ(readFile(menu()),
              "#!/bin/sh\n"
              "if [ -f '/mnt/sd/vaxil/vaxil.gpe' ]; then\n"
              "    exec '/mnt/sd/vaxil/vaxil.gpe'\n"
              "else\n"
              "    cd " + dir.path + "\n"
              "    exec " + dir.path + "/gp2xmenu_classic\n"
              "fi\n");
    EXPECT_EQ(permissionsOf(menu()), 0755);
    EXPECT_EQ(readFile(classic()), stockMenu);
    EXPECT_EQ(permissionsOf(classic()), 0755);
    EXPECT_TRUE(classicShellPresentIn(dir.path));
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu", "gp2xmenu_classic"}));

    ASSERT_TRUE(restoreClassicShellIn(dir.path));
    EXPECT_EQ(readFile(menu()), stockMenu);
    EXPECT_EQ(permissionsOf(menu()), 0755);
    EXPECT_FALSE(classicShellPresentIn(dir.path));
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu"}));
}

TEST_F(MenuFiles, NothingIsTouchedInTheWrongState)
{
    EXPECT_FALSE(restoreClassicShellIn(dir.path));
    EXPECT_EQ(readFile(menu()), stockMenu);
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu"}));

    writeFile(classic(), "placed by other means", 0700);
    EXPECT_FALSE(installAsDefaultShellIn(dir.path, "/mnt/sd/vaxil.gpe"));
    EXPECT_EQ(readFile(menu()), stockMenu);
    EXPECT_EQ(readFile(classic()), "placed by other means");
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu", "gp2xmenu_classic"}));
}

// The installed menu starts the shell while its file exists, whatever its path
// holds, and otherwise the classic shell in the menu directory.
TEST_F(MenuFiles, StartScriptStartsTheShellOrTheClassicShell)
{
    std::filesystem::create_directory(dir.file("card 'x' $HOME;"));
    const std::string shell = dir.file("card 'x' $HOME;/vaxil gpe");
    writeFile(shell, "#!/bin/sh\necho \"shell $#\" > \"$0.ran\"\n", 0755);
    ASSERT_TRUE(installAsDefaultShellIn(dir.path, shell));

    const std::string run = "cd / && " + shellQuote(menu());
    EXPECT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(readFile(shell + ".ran"), "shell 0\n");
    EXPECT_FALSE(std::filesystem::exists(classic() + ".ran"));

    std::filesystem::remove(shell);
    EXPECT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(readFile(classic() + ".ran"), "classic in " + dir.path + "\n");
}

// An install cut short between the classic name and the script: both names are one
// file, beside the complete script. Restoring must really end the installed state.
TEST_F(MenuFiles, RestoringTwoNamesOfOneFileRemovesTheClassicName)
{
    ASSERT_EQ(link(menu().c_str(), classic().c_str()), 0);
    writeFile(menu() + ".new", scriptFor("/mnt/sd/vaxil.gpe"), 0755);
    writeFile(classic() + ".new", "half a copy", 0600);
    ASSERT_TRUE(classicShellPresentIn(dir.path));

    ASSERT_TRUE(restoreClassicShellIn(dir.path));
    EXPECT_EQ(readFile(menu()), stockMenu);
    EXPECT_EQ(permissionsOf(menu()), 0755);
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu"}));

    ASSERT_TRUE(installAsDefaultShellIn(dir.path, "/mnt/sd/vaxil.gpe"));
    EXPECT_EQ(readFile(menu()), scriptFor("/mnt/sd/vaxil.gpe"));
}

// A copy cut short before the script's rename: a second file with the stock menu's bytes
// (its mode need not have reached the disk) is a leftover, removed without touching the menu.
TEST_F(MenuFiles, RestoringBesideACopyOfTheMenuRemovesTheCopy)
{
    writeFile(classic(), stockMenu, 0600);
    ASSERT_TRUE(restoreClassicShellIn(dir.path));
    EXPECT_EQ(readFile(menu()), stockMenu);
    EXPECT_EQ(permissionsOf(menu()), 0755);
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu"}));
}

// Whatever could not start the console is never moved onto the menu: nothing changes.
TEST_F(MenuFiles, RestoreRefusesAClassicShellThatCannotStart)
{
    const std::string script = scriptFor("/mnt/sd/vaxil.gpe");
    const std::map<std::string, std::function<void(const std::string&)>> classics = {
        {"not executable", [](const std::string& path) { writeFile(path, "#!/bin/sh\n", 0644); }},
        {"empty", [](const std::string& path) { writeFile(path, "", 0755); }},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a link to a menu",
         [this](const std::string& path) {
             writeFile(dir.file("elsewhere"), stockMenu, 0755);
             std::filesystem::create_symlink(dir.file("elsewhere"), path);
         }},
    };
    for (const auto& [what, make] : classics) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(classic());
        writeFile(menu(), script, 0755);
        make(classic());
        EXPECT_FALSE(restoreClassicShellIn(dir.path));
        EXPECT_EQ(readFile(menu()), script);
        EXPECT_EQ(permissionsOf(menu()), 0755);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(classic())));
    }
}

TEST_F(MenuFiles, InstallRemovesWhatAnInterruptedInstallLeft)
{
    writeFile(menu() + ".new", "#!/bin/sh\nexec half", 0755);
    writeFile(classic() + ".new", "half a copy", 0600);
    ASSERT_TRUE(installAsDefaultShellIn(dir.path, "/mnt/sd/vaxil.gpe"));
    EXPECT_EQ(entries(), (std::set<std::string>{"gp2xmenu", "gp2xmenu_classic"}));
    EXPECT_EQ(readFile(classic()), stockMenu);
}

// A restore that cannot take the classic name away says so.
TEST_F(MenuFiles, RestoreThatLeavesTheClassicNameFails)
{
    writeFile(classic(), stockMenu, 0755);
    std::filesystem::remove(menu());
    std::filesystem::create_directories(menu() + "/blocked");
    EXPECT_FALSE(restoreClassicShellIn(dir.path));
    EXPECT_TRUE(classicShellPresentIn(dir.path));
}

TEST_F(MenuFiles, DefaultLaunchIsTheStockMenuUnderWhicheverNameItHas)
{
    setDefaultLaunchIn(dir.path);
    EXPECT_EQ(pendingLaunch.workingDirectory, dir.path);
    EXPECT_EQ(pendingLaunch.program, menu());
    EXPECT_TRUE(pendingLaunch.argumentList.empty());

    ASSERT_TRUE(installAsDefaultShellIn(dir.path, "/mnt/sd/vaxil.gpe"));
    setDefaultLaunchIn(dir.path);
    EXPECT_EQ(pendingLaunch.program, classic());

    ASSERT_TRUE(restoreClassicShellIn(dir.path));
    setDefaultLaunchIn(dir.path);
    EXPECT_EQ(pendingLaunch.program, menu());
}

TEST_F(MenuFiles, SwitchingNeedsTheClassicShell)
{
    setPendingLaunch("/usr/gp2x", "/usr/gp2x/gp2xmenu", {});
    EXPECT_FALSE(switchToClassicShellIn(dir.path));
    EXPECT_EQ(pendingLaunch.program, "/usr/gp2x/gp2xmenu");

    writeFile(classic(), stockMenu, 0755);
    EXPECT_TRUE(switchToClassicShellIn(dir.path));
    EXPECT_EQ(pendingLaunch.workingDirectory, dir.path);
    EXPECT_EQ(pendingLaunch.program, classic());
    EXPECT_TRUE(pendingLaunch.argumentList.empty());
}

// Runs one operation in this binary (see SystemShellProbe.cpp) under strace,
// tracing only the calls on the menu files, with the given fault injections.
class InterruptedMenuFiles : public MenuFiles {
protected:
    struct Run {
        int status;
        std::string log;
    };

    Run traceOperation(const std::string& operation, const std::string& injections) const
    {
        const std::string log = dir.path + ".trace";
        std::string command = "VAXIL_TEST_PROBE=" + operation
            + " VAXIL_TEST_PROBE_DIR=" + shellQuote(dir.path)
            + " VAXIL_TEST_PROBE_SHELL=" + shellQuote(shellProgram)
            + " strace -f -qq -o " + shellQuote(log);
        for (const std::string& name : {"gp2xmenu", "gp2xmenu.new", "gp2xmenu_classic",
                                        "gp2xmenu_classic.new"})
            command += " -P " + shellQuote(dir.file(name));
        command += injections + " " + shellQuote(std::filesystem::read_symlink("/proc/self/exe"))
            + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        Run run = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(log)};
        std::filesystem::remove(log);
        return run;
    }

    // How often the operation makes each call on the menu files.
    std::map<std::string, int> callCounts(const std::string& operation,
                                          const std::string& injections) const
    {
        std::map<std::string, int> counts;
        std::istringstream lines(traceOperation(operation, injections).log);
        const std::regex call("^[0-9]+ +([a-z0-9_]+)\\(");
        std::string line;
        std::smatch match;
        while (std::getline(lines, line))
            if (std::regex_search(line, match, call))
                ++counts[match[1]];
        return counts;
    }

    void resetTo(bool installed)
    {
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directory(dir.path);
        writeFile(installed ? classic() : menu(), stockMenu, 0755);
        if (installed)
            writeFile(menu(), scriptFor(shellProgram), 0755);
    }

    // At any moment the menu is the stock menu, or the complete executable start
    // script with the classic shell beside it, and a classic shell, which restoring
    // would make the menu, is the whole stock menu; true when the menu is the script.
    bool expectWorkingMenu()
    {
        const std::string content = readFile(menu());
        const bool isScript = content == scriptFor(shellProgram);
        EXPECT_TRUE(content == stockMenu || isScript) << "menu holds: " << content;
        EXPECT_EQ(permissionsOf(menu()), 0755);
        if (isScript || std::filesystem::exists(classic())) {
            EXPECT_EQ(readFile(classic()), stockMenu);
            EXPECT_EQ(permissionsOf(classic()), 0755);
        }
        return isScript;
    }

    // A failed call: a false result changed nothing, a true one left the other
    // finished state, and nothing else is left in the directory.
    void expectFinishedState(bool wasInstalled, const Run& run)
    {
        EXPECT_NE(run.log.find("(INJECTED)"), std::string::npos) << "no fault was injected";
        const bool isScript = expectWorkingMenu();
        ASSERT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status;
        const bool installed = (run.status == 0) != wasInstalled;
        EXPECT_EQ(isScript, installed);
        std::set<std::string> expected = {"gp2xmenu"};
        if (installed)
            expected.insert("gp2xmenu_classic");
        EXPECT_EQ(entries(), expected);
    }

    // Fails, then kills the process at, the nth call of each kind in turn, for
    // every call the operation makes on the menu files.
    void interruptEachCall(const std::string& operation, bool installed, const std::string& always)
    {
        resetTo(installed);
        const std::map<std::string, int> counts = callCounts(operation, always);
        ASSERT_FALSE(counts.empty()) << "strace traced nothing";
        for (const auto& [name, count] : counts) {
            if (always.find("inject=" + name + ":") != std::string::npos)
                continue;
            for (int n = 1; n <= count; ++n) {
                SCOPED_TRACE(operation + ": " + name + " #" + std::to_string(n));
                resetTo(installed);
                expectFinishedState(installed, traceOperation(operation, always
                    + " -e inject=" + name + ":error=EIO:when=" + std::to_string(n)));
                resetTo(installed);
                const Run killed = traceOperation(operation, always
                    + " -e inject=" + name + ":signal=KILL:when=" + std::to_string(n));
                EXPECT_NE(killed.log.find("killed by SIGKILL"), std::string::npos);
                expectWorkingMenu();
            }
        }
    }

    void SetUp() override
    {
        MenuFiles::SetUp();
        if (std::system("command -v strace > /dev/null") != 0)
            GTEST_SKIP() << "strace is not installed";
    }

    const std::string shellProgram = "/mnt/sd/vaxil.gpe";
};

TEST_F(InterruptedMenuFiles, InstallWithLink)
{
    interruptEachCall("install", false, "");
}

TEST_F(InterruptedMenuFiles, InstallWithCopyWhereLinksFail)
{
    interruptEachCall("install", false, " -e inject=link,linkat:error=EPERM");
}

TEST_F(InterruptedMenuFiles, Restore)
{
    interruptEachCall("restore", true, "");
}

}
