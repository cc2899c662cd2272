// Sets up a scenario directory, runs console/run-in-console on it and reads back the results.
#include "tests/e2e/Scenario.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ScreenFixture.h"

namespace fs = std::filesystem;

namespace {

// Wraps text so that a shell reads it as one literal word. Nothing is special between single
// quotes except the quote itself, so each one closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'. Empty text gives '', which still counts as an argument.
std::string singleQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Turns the line-based start log into one record per "start " line, in log order. The lines after
// it fill in the last record until the next "start ".
std::vector<ProgramStart> parseStarts(const std::string& log)
{
    std::vector<ProgramStart> starts;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("start ", 0) == 0) {
            starts.push_back(ProgramStart());
            // Each substr skips exactly its prefix with the blank, here the six characters of
            // "start ". The prefix lengths and these numbers must change together.
            starts.back().program = line.substr(6);
        } else if (starts.empty() || line == "end") {
            // Without a record yet, back() on the empty vector would be undefined, so detail lines
            // before the first "start " are dropped here.
            continue;
        } else if (line.rfind("cwd ", 0) == 0) {
            starts.back().workingDirectory = line.substr(4);
        } else if (line.rfind("parent ", 0) == 0) {
            starts.back().parent = line.substr(7);
        } else if (line.rfind("arg ", 0) == 0) {
            // Appended rather than assigned, so repeated "arg " lines keep their order; a bare
            // "arg " records an empty argument.
            starts.back().arguments.push_back(line.substr(4));
        }
    }
    return starts;
}

// Picks the command line out of log lines shaped like "visit 2 begins (...): command"; all other
// lines of the input log are passed over.
std::vector<std::string> parseVisitCommandLines(const std::string& log)
{
    std::vector<std::string> commandLines;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::string::size_type begins = line.find(" begins (");
        // Searching from begins finds the first "): " after the bracket opens, so a later one
        // inside the command line stays part of it. When begins is npos this search finds nothing
        // either, and the condition below rejects the line.
        std::string::size_type colon = line.find("): ", begins);
        if (line.rfind("visit ", 0) == 0 && begins != std::string::npos && colon != std::string::npos)
            commandLines.push_back(line.substr(colon + 3));
    }
    return commandLines;
}

// cp -a keeps hard links between the copied files, which a menu cut short in its install has.
void copyTree(const std::string& source, const std::string& target)
{
    // The target is emptied first, so whatever was written there before is lost and the result
    // holds the source's files alone.
    fs::remove_all(target);
    fs::create_directories(target);
    // The "/." makes cp take the contents of the source, hidden files included, instead of
    // creating the source directory inside the target.
    std::string command = "cp -a " + singleQuoted(source + "/.") + " " + singleQuoted(target + "/");
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot copy " + source);
}

std::string withoutLineEnd(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace

std::string consoleStandInMissing()
{
    // The first obstacle found is the one reported, so a user who is not root hears about that
    // even if unshare is missing too.
    if (geteuid() != 0)
        return "it runs the shell in mount and PID namespaces, which needs root";
    if (access("/usr/bin/unshare", X_OK) != 0)
        return "/usr/bin/unshare is missing (util-linux)";
    return "";
}

std::string Checkout::built(const std::string& pathInThisBuild) const
{
    // Works on the text of the paths alone, so the file need not exist yet. A path of
    // VAXIL_BINARY_DIR + "/tests/probe" becomes build + "/tests/probe".
    return build + "/" + fs::path(pathInThisBuild).lexically_relative(VAXIL_BINARY_DIR).string();
}

// The program, the input library and the probes come from the build; the runner from the source.
Scenario::Scenario(const std::string& suffix, const Checkout& checkout)
    : checkout(checkout), programPath(checkout.built(VAXIL_PROGRAM))
{
    // gtest has a current test only while one runs, so a Scenario must be made inside a test;
    // elsewhere this pointer is null.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Names of parameterized tests contain slashes, which would otherwise split the name into
    // nested directories.
    for (char& c : name)
        if (c == '/')
            c = '_';
    directory = checkout.build + "/e2e-scenarios/" + name +
        (suffix.empty() ? "" : "-" + suffix);
    // Clears what an earlier run of the same test left. Two scenarios in one test therefore need
    // different suffixes, or the second deletes the first one's files and results.
    fs::remove_all(directory);
    fs::create_directories(cardDirectory());
    fs::create_directories(directory + "/gp2x");
    for (const char* font : {"menu.ttf", "files.ttf", "popup.ttf"})
        writeFile(schemesDirectory() + "/_/" + font, readFile(dejaVuPath("DejaVuSans.ttf")));
}

std::string Scenario::cardDirectory() const { return directory + "/card"; }
std::string Scenario::schemesDirectory() const { return directory + "/schemes"; }

void Scenario::cardFile(const std::string& path, const std::string& contents, mode_t mode)
{
    writeFile(cardDirectory() + "/" + path, contents, mode);
}

void Scenario::cardLink(const std::string& path, const std::string& target)
{
    const std::string link = cardDirectory() + "/" + path;
    makeParentDirectories(link);
    fs::create_symlink(target, link);
}

void Scenario::cardProgram(const std::string& path, const CardProgram& behaviour)
{
    // The start is recorded before anything else happens, with the script's parent process, its
    // own path and its arguments, so it is logged even if the script then ends the cycle.
    std::string script = "#!/bin/sh\n\"$CONSOLE_TOOL\" record \"$PPID\" \"$0\" \"$@\"\n";
    // Passing the text as an argument to '%s' prints it unchanged; as the format itself, its
    // percent signs and backslashes would be interpreted.
    if (!behaviour.stdoutText.empty())
        script += "printf '%s' " + singleQuoted(behaviour.stdoutText) + "\n";
    if (!behaviour.stderrText.empty())
        script += "printf '%s' " + singleQuoted(behaviour.stderrText) + " >&2\n";
    // Comes after the output, so the texts are already written when the cycle is ended.
    if (behaviour.endsCycle)
        script += "\"$CONSOLE_TOOL\" end-cycle \"$PPID\" \"$0\"\n";
    script += "exit " + std::to_string(behaviour.exitStatus) + "\n";
    cardFile(path, script, 0755);
}

void Scenario::scheme(const std::string& schemeDirectory, const std::string& schemeText)
{
    schemeFile(schemeDirectory, "scheme.txt", schemeText);
}

void Scenario::schemeFile(const std::string& schemeDirectory, const std::string& file,
                          const std::string& contents)
{
    writeFile(schemesDirectory() + "/" + schemeDirectory + "/" + file, contents);
}

void Scenario::removeSharedFile(const std::string& file)
{
    fs::remove(schemesDirectory() + "/_/" + file);
}

void Scenario::gp2xFile(const std::string& name, const std::string& contents, mode_t mode)
{
    writeFile(directory + "/gp2x/" + name, contents, mode);
}

void Scenario::shellOnCard(const std::string& cardSubdirectory)
{
    shellDirectoryOnCard = cardSubdirectory;
}

void Scenario::noSchemesDirectory() { withSchemes = false; }

std::string Scenario::startScript() const
{
    // The path is fixed when the text is built, so installed() has to follow any shellOnCard() or
    // program() call that changes it.
    const std::string quoted = singleQuoted(shellPath());
    // Both branches use exec, so the menu takes over the script's process instead of running as
    // its child. The -f test falls back to the stock menu when the shell's file is not there.
    return "#!/bin/sh\n"
           "if [ -f " + quoted + " ]; then\n"
           "    exec " + quoted + "\n"
           "else\n"
           "    cd /usr/gp2x\n"
           "    exec /usr/gp2x/gp2xmenu_classic\n"
           "fi\n";
}

void Scenario::installed()
{
    gp2xFile("gp2xmenu", startScript());
    gp2xFile("gp2xmenu_classic", stockMenuScript());
}

void Scenario::gp2xCopyOf(const std::string& source)
{
    // Replaces the whole directory, so files from gp2xFile() or installed() survive only if they
    // are written after this call.
    copyTree(source, directory + "/gp2x");
}

void Scenario::shmCopyOf(const std::string& source)
{
    copyTree(source, directory + "/shm");
    // The runner is given the shm directory only when this flag is set; copying the files alone
    // would have no effect.
    shmSeeded = true;
}

void Scenario::visit(const std::vector<std::string>& steps)
{
    // The word "visit" opens a section, so visits {"press A"} and {"down L"} give the lines visit,
    // press A, visit, down L. An empty list still takes up one visit.
    buttonScript.push_back("visit");
    buttonScript.insert(buttonScript.end(), steps.begin(), steps.end());
}

void Scenario::stockMenu(int returns, int status)
{
    menuReturns = returns;
    menuStatus = status;
}

void Scenario::shmFile(const std::string& name, const std::string& contents)
{
    writeFile(directory + "/shm/" + name, contents);
    shmSeeded = true;
}

void Scenario::shmUnavailable() { shmBlocked = true; }

void Scenario::shmSize(const std::string& size) { shmSizeOption = size; }

void Scenario::boot(int times, const std::vector<std::string>& tool)
{
    boots = times;
    // Shares its storage with program(): whichever of the two is called last decides the
    // arguments.
    programArguments = tool;
}

void Scenario::consoleShell() { busyBox = true; }

void Scenario::program(const std::string& path, const std::vector<std::string>& arguments)
{
    // shellPath() takes its file name from this path, so the start script changes with it as well.
    programPath = path;
    programArguments = arguments;
}

std::string Scenario::shellDirectory() const
{
    return shellDirectoryOnCard.empty() ? "/tmp/vaxil" : "/mnt/sd/" + shellDirectoryOnCard;
}

std::string Scenario::shellPath() const
{
    return shellDirectory() + "/" + fs::path(programPath).filename().string();
}

std::string Scenario::stockMenuScript()
{
    return readFile(VAXIL_SOURCE_DIR "/console/stock-menu");
}

std::vector<std::string> Scenario::runnerArguments(int timeoutSeconds, const std::string& preload) const
{
    // The script is written anew on each call, so steps added by visit() afterwards reach the
    // runner only through another call.
    std::string buttons;
    for (const std::string& line : buttonScript)
        buttons += line + "\n";
    writeFile(directory + "/buttons", buttons);
    std::vector<std::string> arguments = {checkout.source + "/console/run-in-console",
        "--out", directory + "/out", "--card", cardDirectory(), "--gp2x", directory + "/gp2x",
        "--host-dir", checkout.build};
    if (withSchemes)
        arguments.insert(arguments.end(), {"--schemes", schemesDirectory()});
    arguments.insert(arguments.end(), {
        "--buttons", directory + "/buttons", "--shell-dir", shellDirectory(), "--preload", preload,
        "--menu-returns", std::to_string(menuReturns), "--menu-status", std::to_string(menuStatus),
        "--timeout", std::to_string(timeoutSeconds)});
    if (shmSeeded)
        arguments.insert(arguments.end(), {"--shm", directory + "/shm"});
    if (shmBlocked)
        arguments.push_back("--no-shm");
    if (!shmSizeOption.empty())
        arguments.insert(arguments.end(), {"--shm-size", shmSizeOption});
    if (boots > 0)
        arguments.insert(arguments.end(), {"--boot", std::to_string(boots)});
    if (busyBox)
        arguments.push_back("--busybox");
    // Everything after "--" belongs to the program, so its arguments cannot be taken for runner
    // options. They must stay last.
    arguments.insert(arguments.end(), {"--", programPath});
    arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
    return arguments;
}

RunResult Scenario::run(int timeoutSeconds)
{
    std::string command;
    for (const std::string& argument : runnerArguments(timeoutSeconds, checkout.built(VAXIL_CONSOLE_PRELOAD)))
        command += singleQuoted(argument) + " ";
    // The runner's own errors go to a separate file, apart from the program's error output, which
    // is read from the output directory.
    command += "2> " + singleQuoted(directory + "/runner-errors");
    std::string out = directory + "/out";
    int runnerStatus = std::system(command.c_str());

    RunResult result;
    result.outputDirectory = out;
    if (!fs::exists(out + "/status"))
        throw std::runtime_error("the console stand-in failed (status " +
                                 std::to_string(WEXITSTATUS(runnerStatus)) + "): " +
                                 readFile(directory + "/runner-errors"));
    result.status = std::stoi(readFile(out + "/status"));
    result.stdoutText = readFile(out + "/stdout");
    result.stderrText = readFile(out + "/stderr");
    result.timedOut = fs::exists(out + "/timed-out");
    result.cycleEndedBy = withoutLineEnd(readFile(out + "/cycle-ended"));
    std::string inputLog = readFile(out + "/input.log");
    result.inputUsedUp = inputLog.find("input used up") != std::string::npos;
    result.visitCommandLines = parseVisitCommandLines(inputLog);
    result.starts = parseStarts(readFile(out + "/starts.log"));
    // ADD_FAILURE marks the test as failed but does not return, so the caller still gets the full
    // result.
    for (const char* report : {"Sanitizer", "runtime error:"})
        if (result.stderrText.find(report) != std::string::npos)
            ADD_FAILURE() << "sanitizer report from the shell:\n" << result.stderrText;
    return result;
}

std::string RunResult::shmFile(const std::string& name) const
{
    return readFile(outputDirectory + "/shm/" + name);
}

std::string RunResult::gp2xFile(const std::string& name) const
{
    return readFile(outputDirectory + "/gp2x/" + name);
}

std::string RunResult::visitShmFile(int visit, const std::string& name) const
{
    return readFile(outputDirectory + "/visit-" + std::to_string(visit) + "/" + name);
}

bool RunResult::hasShmFile(const std::string& name) const
{
    // symlink_status looks at the entry itself, so a link counts as present even when its target
    // does not exist on this machine.
    return fs::exists(fs::symlink_status(outputDirectory + "/shm/" + name));
}

bool RunResult::hasGp2xFile(const std::string& name) const
{
    return fs::exists(fs::symlink_status(outputDirectory + "/gp2x/" + name));
}

mode_t RunResult::fileMode(const std::string& relativePath) const
{
    struct stat status;
    if (lstat((outputDirectory + "/" + relativePath).c_str(), &status) != 0)
        return 0;
    // Drops the file type and keeps the permission, set-ID and sticky bits: 0100755 becomes 0755.
    // Because of lstat, a link reports its own mode, not its target's.
    return status.st_mode & 07777;
}

std::vector<std::string> RunResult::gp2xFiles() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(outputDirectory + "/gp2x"))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets tests compare the list directly.
    // Subdirectories are listed by name but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

std::string RunResult::shotPath(const std::string& name) const
{
    return outputDirectory + "/shots/" + name + ".bmp";
}

int RunResult::startsOf(const std::string& program) const
{
    int count = 0;
    // Each comparison adds 0 or 1. The whole path must match, as in "/mnt/sd/games/quest.gpe", not
    // just the file name.
    for (const ProgramStart& start : starts)
        count += start.program == program;
    return count;
}

std::string RunResult::describe() const
{
    // The two logs are read from disk again at this point, so the output directory must still be
    // in place.
    return "status " + std::to_string(status) + (timedOut ? " (timed out)" : "") +
        "\n--- stdout ---\n" + stdoutText + "\n--- stderr ---\n" + stderrText +
        "\n--- input log ---\n" + readFile(outputDirectory + "/input.log") +
        "--- starts ---\n" + readFile(outputDirectory + "/starts.log");
}
