// Reading strace logs of the shell's runs in the console stand-in.
#include "tests/e2e/fixtures/Trace.h"

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Whether a call is the input stand-in's copy of the memory file system as a visit begins:
// the directory opened, each file in it examined and opened once, and every call on those
// descriptors, up to the directory's close or any other call.
struct StandInCopy {
    bool active = false;
    std::string directoryDescriptor;
    std::set<std::string> seen;
    std::set<std::string> descriptors;

    bool covers(const std::string& call, const std::string& text, const std::string& result)
    {
        static const std::regex directory(R"re(^openat\(AT_FDCWD[^,]*, "/tmp/shm_vaxil", .*O_DIRECTORY)re");
        static const std::regex file(R"re(^openat\(AT_FDCWD[^,]*, "/tmp/shm_vaxil/([^"]*)", O_RDONLY\)$)re");
        static const std::regex examined(R"re(^(newfstatat|lstat)\((AT_FDCWD[^,]*, )?"/tmp/shm_vaxil/[^"]*", .*)re");
        static const std::regex onDescriptor(R"re(^\w+\((\d+)[<,)])re");
        static const std::regex opened(R"re(^(\d+))re");
        std::smatch match;
        if (active && std::regex_search(text, match, onDescriptor) && descriptors.count(match[1])) {
            if (call == "close") {
                descriptors.erase(match[1]);
                active = match[1] != directoryDescriptor;
            }
            return true;
        }
        const bool isDirectory = call == "openat" && std::regex_search(text, directory);
        if (isDirectory) {
            active = true;
            seen.clear();
            descriptors.clear();
        } else if (std::regex_match(text, match, file)) {
            active = active && seen.insert(match[1]).second;
        } else {
            active = active && std::regex_match(text, examined);
        }
        if ((isDirectory || active) && call == "openat" && std::regex_search(result, match, opened)) {
            descriptors.insert(match[1]);
            if (isDirectory)
                directoryDescriptor = match[1];
        }
        return isDirectory || active;
    }
};

}  // namespace

std::vector<TracedCall> readTrace(const std::string& log)
{
    static const std::regex unfinished(R"re(^(\d+)\s+((\w+)\(.*) <unfinished \.\.\.>()$)re");
    static const std::regex finished(R"re(^(\d+)\s+((\w+)\(.*) = (.*)$)re");
    static const std::regex exec(R"re(^execve\("([^"]*)\")re");
    static const std::regex address("0x[0-9a-f]+");
    std::vector<TracedCall> calls;
    std::map<std::string, int> counts;
    std::string firstPid, image;
    StandInCopy copy;
    std::istringstream lines(log);
    std::string text;
    std::smatch match;
    while (std::getline(lines, text)) {
        if (!std::regex_match(text, match, unfinished) && !std::regex_match(text, match, finished))
            continue;
        if (firstPid.empty())
            firstPid = match[1];
        if (match[1] != firstPid)
            continue;
        TracedCall call;
        call.call = match[3];
        // Addresses (of the environment, for one) differ from run to run.
        call.text = std::regex_replace(match[2].str(), address, "0x?");
        // strace's injection counts the calls after the one that starts the traced program.
        call.ordinal = calls.empty() ? 0 : ++counts[call.call];
        call.own = image == tracedShellPath && !copy.covers(call.call, call.text, match[4]);
        call.injected = match[4].str().find("(INJECTED)") != std::string::npos;
        std::smatch target;
        if (call.call == "execve" && match[4].str().rfind("0", 0) == 0 &&
            std::regex_search(call.text, target, exec))
            image = target[1];
        calls.push_back(call);
    }
    return calls;
}

std::vector<std::string> straceCommand(const std::string& logPath,
                                       const std::vector<std::string>& options,
                                       const std::vector<std::string>& injections)
{
    // LeakSanitizer cannot work under ptrace; a sanitized shell's leaks are checked elsewhere.
    std::vector<std::string> command{"/bin/sh", "-c",
                                     "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                                     "exec \"$@\"",
                                     "sh", stracePath, "-f", "-q", "-o", logPath};
    command.insert(command.end(), options.begin(), options.end());
    for (const std::string& fault : injections)
        if (!fault.empty())
            command.insert(command.end(), {"-e", "inject=" + fault});
    return command;
}
