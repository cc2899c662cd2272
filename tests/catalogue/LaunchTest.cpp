// From a card and a schemes tree to the launch: the pending launch, its command
// line and what the started program receives through the launch script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "catalogue/SchemeCatalogue.h"
#include "core/ExecutableDirectory.h"
#include "core/Launch.h"
#include "support/TempDirectory.h"

namespace {

// Takes a file on a temporary card from the choice of a scheme to a running program and compares
// what each stage leaves. The constructor points executableDirectory at the temporary tree, so a
// SchemeCatalogue built afterwards reads the schemes written there; the card and scheme files have
// to be written before it is built. choose leaves its result in the global pendingLaunch, which
// buildCommandLine and runLaunchScript then read. The program started is a small shell script,
// whose record shows the directory and arguments that really arrived.
class LaunchTest : public testing::Test {
protected:
    LaunchTest()
    {
        executableDirectory = tree.path;
        card = tree.makeDirectory("card");
        record = tree.file("record");
    }

    // An executable on the card that writes its working directory and arguments to the record.
    void recorder(const std::string& relative)
    {
        // The first redirection starts the record afresh, so a second launch in one test does not
        // see the lines of the first; the loop appends. The quoted "$@" keeps an argument with
        // blanks whole and the brackets show where each one ends. Without arguments only the
        // directory line is written.
        tree.write("card/" + relative, "#!/bin/sh\npwd > " + record
                   + "\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> " + record + "\n",
                   0755);
    }

    // Chooses the file through the scheme and composes its launch.
    void choose(SchemeCatalogue& catalogue, const std::string& schemeName, const std::string& name)
    {
        Scheme* scheme = catalogue.findScheme(schemeName);
        // A failed assertion returns from this method only; the calling test goes on with whatever
        // pendingLaunch held before.
        ASSERT_NE(nullptr, scheme);
        std::vector<FileEntry> list;
        scheme->filterFiles(catalogue.getCardFiles(), list);
        for (const FileEntry& entry : list) {
            if (entry.name == name) {
                scheme->composeLaunch(entry);
                return;
            }
        }
        FAIL() << name << " not listed for " << schemeName;
    }

    // Runs the launch script for the pending launch in its working directory; the record.
    std::string runLaunchScript(const std::string& commandLine)
    {
        const std::string script = tree.file("launcher.sh");
        const std::string text = launchScriptText(commandLine, tree.file("out"), tree.file("err"),
                                                  "/bin/true");
        tree.write("launcher.sh", text);
        const pid_t child = fork();
        if (child == 0) {
            // The directory change is made here, not by the command line. If it or execl fails,
            // the child ends with 127 and the status check below fails.
            if (chdir(pendingLaunch.workingDirectory.c_str()) == 0)
                execl("/bin/sh", "sh", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(0, status);
        return readFile(record);
    }

    TempDirectory tree;
    std::string card;
    std::string record;
};

}

TEST_F(LaunchTest, ApplicationGetsTheFilledTemplatesInItsOwnDirectory)
{
    recorder("emus/my emu/run.sh");
    const std::string game = "it's a \"game\" $x;.gba";
    tree.write("card/roms/" + game);
    // %s becomes the path and %% a single percent sign, so %%s arrives as the text %s and 100%% as
    // 100%. The path is one argument in spite of its blanks, and the doubled blank before -v adds
    // no empty argument.
    tree.write("vaxilschemes/emu/scheme.txt",
               "application run.sh\nextension .gba\narguments  -v --file=%s %%s 100%% %s\n");
    SchemeCatalogue catalogue(card);

    choose(catalogue, "emu", game);

    const std::string path = card + "/roms/" + game;
    EXPECT_EQ(card + "/emus/my emu", pendingLaunch.workingDirectory);
    EXPECT_EQ(card + "/emus/my emu/run.sh", pendingLaunch.program);
    EXPECT_EQ((std::vector<std::string>{"-v", "--file=" + path, "%s", "100%", path}),
              pendingLaunch.argumentList);
    // Within single quotes only the quote itself needs care: '\'' closes the quoting, adds an
    // escaped quote and opens it again.
    const std::string quotedPath = card + "/roms/it'\\''s a \"game\" $x;.gba";
    const std::string commandLine = "'" + card + "/emus/my emu/run.sh' '-v' '--file=" + quotedPath
        + "' '%s' '100%' '" + quotedPath + "'";
    EXPECT_EQ(commandLine, buildCommandLine());
    EXPECT_EQ(card + "/emus/my emu\n[-v]\n[--file=" + path + "]\n[%s]\n[100%]\n[" + path + "]\n",
              runLaunchScript(buildCommandLine()));
}

TEST_F(LaunchTest, StarSchemeStartsTheChosenFileInItsDirectoryWithoutArguments)
{
    const std::string program = "tools/hello world's.sh";
    recorder(program);
    tree.write("vaxilschemes/self/scheme.txt", "application *\nextension .sh\narguments -x %s\n");
    // A scheme without an application line behaves as one with a star, so both run through the
    // same checks below.
    tree.write("vaxilschemes/absent/scheme.txt", "extension .sh\n");
    SchemeCatalogue catalogue(card);

    for (const char* scheme : {"self", "absent"}) {
        choose(catalogue, scheme, "hello world's.sh");
        EXPECT_EQ(card + "/tools", pendingLaunch.workingDirectory) << scheme;
        EXPECT_EQ(card + "/" + program, pendingLaunch.program) << scheme;
        EXPECT_TRUE(pendingLaunch.argumentList.empty()) << scheme;
        EXPECT_EQ("'" + card + "/tools/hello world'\\''s.sh'", buildCommandLine());
        EXPECT_EQ(card + "/tools\n", runLaunchScript(buildCommandLine())) << scheme;
    }
}

TEST_F(LaunchTest, MissingArgumentsGiveThePathAlone)
{
    recorder("emu.gpe");
    tree.write("card/games/a b.gpe");
    // The key stands here without a value, which gives the same single argument as a lone %s.
    tree.write("vaxilschemes/emu/scheme.txt", "application emu.gpe\narguments\n");
    SchemeCatalogue catalogue(card);

    choose(catalogue, "emu", "a b.gpe");
    EXPECT_EQ(card, pendingLaunch.workingDirectory);
    EXPECT_EQ((std::vector<std::string>{card + "/games/a b.gpe"}), pendingLaunch.argumentList);
    EXPECT_EQ(card + "\n[" + card + "/games/a b.gpe]\n", runLaunchScript(buildCommandLine()));
}
