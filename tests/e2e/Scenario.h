// One run of the shell in the console stand-in, set up as a user's console would be:
// card files, schemes, the shell's location, the buttons pressed in each visit to the menu
// and how the stock menu behaves. run() returns what the run left behind.
#ifndef VAXIL_TESTS_E2E_SCENARIO_H
#define VAXIL_TESTS_E2E_SCENARIO_H

#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/TempDirectory.h"

// Skips the calling test when the console stand-in cannot run here (it needs root and unshare).
#define REQUIRE_CONSOLE_STAND_IN()                                      \
    do {                                                                \
        std::string whyNot = consoleStandInMissing();                   \
        if (!whyNot.empty())                                            \
            GTEST_SKIP() << "console stand-in unavailable: " << whyNot; \
    } while (0)

// Empty when the stand-in can run; otherwise the reason it cannot.
std::string consoleStandInMissing();

// One start of a stand-in program (the stock menu, a card program), as it recorded it.
struct ProgramStart {
    std::string program;  // the path it was started by ($0)
    std::string workingDirectory;
    std::string parent;   // process name of its parent, "launcher.sh" when the script waits
    std::vector<std::string> arguments;
};

// What a stand-in card program does when started.
struct CardProgram {
    int exitStatus = 0;
    std::string stdoutText;
    std::string stderrText;
    bool endsCycle = false;  // kills the launch script waiting for it instead of returning
};

struct RunResult {
    std::string stdoutText;
    std::string stderrText;
    int status = -1;           // of the process the run started, after its replacements
    bool timedOut = false;
    bool inputUsedUp = false;  // a visit asked for more buttons than its script holds
    std::string cycleEndedBy;  // the program that ended the launch cycle, or ""
    std::vector<ProgramStart> starts;
    std::vector<std::string> visitCommandLines;  // each shell process's arguments, by blanks
    std::string outputDirectory;

    // Files left in /tmp/shm_vaxil and /usr/gp2x at the end, and in /tmp/shm_vaxil when
    // visit N (from 1) began; "" when missing.
    std::string shmFile(const std::string& name) const;
    std::string gp2xFile(const std::string& name) const;
    std::string visitShmFile(int visit, const std::string& name) const;
    bool hasShmFile(const std::string& name) const;
    bool hasGp2xFile(const std::string& name) const;
    // Mode bits of a file below the output directory, such as "gp2x/gp2xmenu"; 0 when missing.
    mode_t fileMode(const std::string& relativePath) const;
    std::vector<std::string> gp2xFiles() const;
    std::string shotPath(const std::string& name) const;
    int startsOf(const std::string& program) const;
    // Status, streams and the input log, for failure messages.
    std::string describe() const;
};

// Where the stand-in comes from and where the shell, its input library and the scenario
// directories are: this build and its sources, or a copy of them at another path.
struct Checkout {
    std::string source = VAXIL_SOURCE_DIR;
    std::string build = VAXIL_BINARY_DIR;
    // The copy of a file of this build (given by its path here) in the checkout's build.
    std::string built(const std::string& pathInThisBuild) const;
};

class Scenario {
public:
    // A fresh scenario directory below the build directory, named after the running test
    // (and the suffix, for a second scenario in the same test). The stand-in is told that the
    // program's arguments may name files of that build.
    explicit Scenario(const std::string& suffix = "", const Checkout& checkout = Checkout());

    // Card paths are relative to /mnt/sd.
    void cardFile(const std::string& path, const std::string& contents, mode_t mode = 0644);
    void cardLink(const std::string& path, const std::string& target);
    void cardProgram(const std::string& path, const CardProgram& behaviour = CardProgram());
    // A scheme directory in vaxilschemes with its scheme.txt, and other files in it.
    void scheme(const std::string& directory, const std::string& schemeText);
    void schemeFile(const std::string& directory, const std::string& file,
                    const std::string& contents);
    // Takes a file out of vaxilschemes/_ (the three fonts are there by default).
    void removeSharedFile(const std::string& file);
    // A file already in /usr/gp2x besides the stand-in stock menu.
    void gp2xFile(const std::string& name, const std::string& contents, mode_t mode = 0755);
    // The shell and its vaxilschemes go to /mnt/sd/<directory> instead of /tmp/vaxil.
    void shellOnCard(const std::string& directory);
    // The shell has no vaxilschemes directory at all.
    void noSchemesDirectory();
    // The shell is installed as the console's menu: /usr/gp2x/gp2xmenu is its start script
    // and the stock menu is /usr/gp2x/gp2xmenu_classic.
    void installed();
    // /usr/gp2x holds a copy of this directory (hard links kept) besides nothing else.
    void gp2xCopyOf(const std::string& directory);
    // /tmp/shm_vaxil is already mounted and holds a copy of this directory.
    void shmCopyOf(const std::string& directory);
    // The button script of the next visit (shell process): "press A", "down L", "up L",
    // "idle 3" (frames of a polling screen), "shot NAME" (saves the frame last shown).
    void visit(const std::vector<std::string>& steps);
    // The stock menu returns `returns` times with `status` before it ends the cycle.
    void stockMenu(int returns, int status);
    // /tmp/shm_vaxil is already mounted and holds this file when the run starts.
    void shmFile(const std::string& name, const std::string& contents);
    // /tmp/shm_vaxil is a plain file, so the shell can neither make nor mount it.
    void shmUnavailable();
    // /tmp/shm_vaxil is already mounted with this tmpfs size ("256k").
    void shmSize(const std::string& size);
    // The shell is only installed; the console is switched on `times` times and starts
    // /usr/gp2x/gp2xmenu each time, under `tool` (a command) when one is given.
    void boot(int times = 1, const std::vector<std::string>& tool = {});
    // /bin/sh and /usr/bin/killall are BusyBox's, as on the console, for every script the run
    // starts (the start script, the launch script, the stand-in's own).
    void consoleShell();
    // Runs another program than the shell (with these arguments) in the stand-in.
    void program(const std::string& path, const std::vector<std::string>& arguments);

    // Also fails the calling test when the shell's error output holds a sanitizer report.
    RunResult run(int timeoutSeconds = 60);
    // The console/run-in-console command line of run(), with another joystick stand-in
    // library: for a test that runs it itself (in a window, say). Writes the button script.
    std::vector<std::string> runnerArguments(int timeoutSeconds, const std::string& preload) const;

    std::string shellDirectory() const;  // where the shell lives inside the stand-in
    std::string shellPath() const;
    std::string directory;               // the scenario's own directory on this machine
    static std::string stockMenuScript();
    // The seven lines the shell installs at /usr/gp2x/gp2xmenu for shellPath().
    std::string startScript() const;

private:
    std::string cardDirectory() const;
    std::string schemesDirectory() const;

    Checkout checkout;
    std::string shellDirectoryOnCard;
    std::string programPath;
    std::vector<std::string> programArguments;
    std::vector<std::string> buttonScript;
    int menuReturns = 0;
    int menuStatus = 0;
    bool shmSeeded = false;
    bool shmBlocked = false;
    bool withSchemes = true;
    std::string shmSizeOption;
    int boots = 0;
    bool busyBox = false;
};

#endif
