// Quoting, the command line, the program's own path and the launch script.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Launch.h"
#include "support/CaptureStdout.h"
#include "support/CommandRun.h"
#include "support/ExpectedLaunchScript.h"
#include "support/TempDirectory.h"

namespace {

// Checks the path from a chosen program to a script that runs it and then starts the shell again.
// setPendingLaunch fills the global pendingLaunch, buildCommandLine turns that into one quoted
// line, and the script is built around the line. Quoting is judged by giving the result to a real
// shell, with these words holding blanks, quotes, expansions, line feeds and nothing at all. The
// tests share pendingLaunch and the remembered program name, so each sets what it relies on.
const std::vector<std::string> nastyWords = {
    "two words", "it's", "'", "''", "$HOME", "a;b", "`id`", "$(id)", "back\\slash",
    "line\nfeed", "", "*", "--x", "\"double\"", "tab\there", "end\n",
};

// Every word comes back through the shell as exactly one argument, unchanged.
TEST(Launch, CommandLineReachesTheProgramAsTheSameWords)
{
    // After -c and its command, "sh" becomes $0, so the nasty words start at $1. Ending each
    // printed item with a zero byte keeps words with line feeds apart and makes an empty word
    // visible.
    std::vector<std::string> arguments = {"-c", "printf '%s\\0' \"$#\" \"$@\"", "sh"};
    arguments.insert(arguments.end(), nastyWords.begin(), nastyWords.end());
    setPendingLaunch("/", "/bin/sh", arguments);

    std::string expected = std::to_string(nastyWords.size()) + '\0';
    for (const std::string& word : nastyWords)
        expected += word + '\0';
    EXPECT_EQ(runCommand(buildCommandLine()).output, expected);
}

TEST(Launch, QuotedWordIsOneWord)
{
    for (const std::string& word : nastyWords) {
        // The "--" keeps a word such as "--x" from being taken as an option of set. A word that
        // was split would print a count other than 1.
        const std::string text = "set -- " + shellQuote(word) + "; printf '%s:%s' \"$#\" \"$1\"";
        EXPECT_EQ(runCommand(text).output, "1:" + word) << word;
    }
}

TEST(Launch, PendingLaunchCanBeReplacedWithItsOwnArguments)
{
    setPendingLaunch("/w", "/p", {"a", "b"});
    // The new values are read from the very object being replaced, so setPendingLaunch must not
    // clear its fields before it has taken the arguments.
    setPendingLaunch(pendingLaunch.workingDirectory, "/q", pendingLaunch.argumentList);
    EXPECT_EQ(pendingLaunch.workingDirectory, "/w");
    EXPECT_EQ(pendingLaunch.program, "/q");
    EXPECT_EQ(pendingLaunch.argumentList, (std::vector<std::string>{"a", "b"}));
    setPendingLaunch("/usr/gp2x", "/usr/gp2x/gp2xmenu", {});
    EXPECT_TRUE(pendingLaunch.argumentList.empty());
    EXPECT_EQ(buildCommandLine(), "'/usr/gp2x/gp2xmenu'");
}

// readlink cuts a long target without reporting an error, so a full buffer has to count as
// possibly incomplete. The targets are 3007 and 1024 characters long; the second is a likely
// buffer size, where a whole target and a cut one look alike. Neither target needs to exist.
TEST(Launch, LinkTargetIsReadWholeHoweverLong)
{
    TempDirectory dir;
    const std::string target = "/" + std::string(3000, 'x') + "/vaxil";
    ASSERT_EQ(symlink(target.c_str(), dir.file("link").c_str()), 0);
    EXPECT_EQ(executablePathFrom(dir.file("link")), target);
    const std::string exact(1024, 'y');
    ASSERT_EQ(symlink(exact.c_str(), dir.file("exact").c_str()), 0);
    EXPECT_EQ(executablePathFrom(dir.file("exact")), exact);
}

// When the link cannot be read, the remembered program name is used: a relative one is put behind
// the current directory, an absolute one is left as it is.
TEST(Launch, UnreadableLinkFallsBackToAbsoluteProgramName)
{
    TempDirectory dir;
    const std::string cwd = std::filesystem::current_path().string();
    rememberProgramName("sub dir/vaxil.gpe");
    EXPECT_EQ(executablePathFrom(dir.file("missing")), cwd + "/sub dir/vaxil.gpe");
    rememberProgramName("/mnt/sd/vaxil.gpe");
    EXPECT_EQ(executablePathFrom(dir.file("missing")), "/mnt/sd/vaxil.gpe");
}

TEST(Launch, ScriptIsFourExactLinesAndExecutable)
{
    TempDirectory dir;
    const std::string path = dir.file("launcher.sh");
    // The script restarts the running program, which here is the test binary itself.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    CaptureStdout capture;
    capture.start();
    EXPECT_TRUE(writeLaunchScriptAt(path, "'/usr/gp2x/gp2xmenu'"));
    EXPECT_EQ(capture.stop(), "Writing launch script... ok.\n");
    EXPECT_EQ(readFile(path), expectedLaunchScript("'/usr/gp2x/gp2xmenu'", shellQuote(self)));
    EXPECT_EQ(permissionsOf(path), 0755);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

// The script captures both outputs and restarts the shell, whose path may hold
// a quote, with the command's exit status as its one argument.
TEST(Launch, ScriptCapturesOutputAndRestartsWithExitStatus)
{
    TempDirectory dir;
    std::filesystem::create_directory(dir.file("it's here"));
    const std::string restart = dir.file("it's here/vax il");
    writeFile(restart, "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/restarted\"\n",
               0755);
    setPendingLaunch("/", "/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    const std::string script = launchScriptText(buildCommandLine(), dir.file("stdout.txt"),
                                                dir.file("stderr.txt"), restart);
    writeFile(dir.file("launcher.sh"), script, 0755);

    EXPECT_EQ(std::system(("/bin/sh " + shellQuote(dir.file("launcher.sh"))).c_str()), 0);
    EXPECT_EQ(readFile(dir.file("stdout.txt")), "out\n");
    EXPECT_EQ(readFile(dir.file("stderr.txt")), "err\n");
    EXPECT_EQ(readFile(dir.file("it's here/restarted")), "1:3");
}

// Both the final name and the temporary one lead to the victim, so opening either for writing
// without removing the link first would overwrite "precious".
TEST(Launch, PlantedLinksAtTheScriptAreReplacedNotFollowed)
{
    TempDirectory dir;
    writeFile(dir.file("victim"), "precious");
    ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file("launcher.sh").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file("launcher.sh.new").c_str()), 0);
    EXPECT_TRUE(writeLaunchScriptAt(dir.file("launcher.sh"), "'/bin/true'"));
    EXPECT_EQ(readFile(dir.file("victim")), "precious");
    EXPECT_TRUE(isRegularFile(dir.file("launcher.sh")));
    EXPECT_EQ(readFile(dir.file("launcher.sh")).substr(0, 10), "#!/bin/sh\n");
}

TEST(Launch, ScriptInMissingDirectoryFailsWithSystemText)
{
    TempDirectory dir;
    CaptureStdout capture;
    capture.start();
    EXPECT_FALSE(writeLaunchScriptAt(dir.file("missing/launcher.sh"), "'/bin/true'"));
    // The reason printed is the system's text for the failed call, so the error number must be
    // kept until it is printed.
    EXPECT_EQ(capture.stop(), "Writing launch script... No such file or directory\n");
}

}
