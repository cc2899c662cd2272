// Special files, deep paths, damaged images and the recording card program.
#include "tests/e2e/fixtures/HostileFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

// Makes the files a hostile card needs and the program that reports what was launched. The special
// nodes, directories and deep files go straight to system calls, and a step that fails throws
// std::runtime_error, so a test never runs on a half-built tree. The images are assembled in
// memory from PNG chunks with valid checksums, then cut or given false sizes. recordingProgram and
// recordedLaunches are the two ends of one format: the script appends zero-terminated fields to a
// launches file, and the parser reads them back in the same order.
const char* const wrapperPath = VAXIL_SOURCE_DIR "/tests/e2e/fixtures/vaxil-under";

void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// mknod refuses a path that exists, so an earlier file is unlinked first; ENOENT only means there
// was none. A directory at the path makes unlink fail, and so throws.
void replaceWithNode(const std::string& path, mode_t mode, dev_t device)
{
    makeParentDirectories(path);
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        fail("cannot remove " + path);
    if (mknod(path.c_str(), mode, device) != 0)
        fail("cannot make " + path);
}

// Opens (creating) the directory `name` below the open directory `parent`; closes parent.
int enterDirectory(int parent, const std::string& name)
{
    // Only one component is passed to the system at a time, so PATH_MAX does not limit the whole
    // depth. EEXIST is accepted because several deep files share the same directories.
    if (mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST)
        fail("cannot make directory " + name);
    int directory = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(parent);
    if (directory < 0)
        fail("cannot open directory " + name);
    return directory;
}

std::string bytes(std::initializer_list<unsigned int> values)
{
    std::string text;
    for (unsigned int value : values)
        text += static_cast<char>(value);
    return text;
}

std::string bigEndian(unsigned int value)
{
    return bytes({value >> 24 & 0xFF, value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF});
}

unsigned int crc32Of(const std::string& data)
{
    unsigned int crc = 0xFFFFFFFFu;
    // The byte must be unsigned: a negative char would be sign-extended and disturb the upper 24
    // bits of the checksum.
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string chunk(const std::string& type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data but not the
    // length.
    return bigEndian(static_cast<unsigned int>(data.size())) + type + data +
        bigEndian(crc32Of(type + data));
}

std::string pngHeader(unsigned int width, unsigned int height)
{
    // Signature, then IHDR: 8 bits per sample, colour type 6 (RGBA), no interlace.
    return bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) +
        chunk("IHDR", bigEndian(width) + bigEndian(height) + bytes({8, 6, 0, 0, 0}));
}

// Reads up to count zero-terminated fields and leaves `at` behind the last one, so calls can
// follow each other. It returns fewer when the text ends early; an empty field between two zero
// bytes is kept.
std::vector<std::string> splitFields(const std::string& text, std::string::size_type& at,
                                     std::size_t count)
{
    std::vector<std::string> fields;
    while (fields.size() < count && at < text.size()) {
        std::string::size_type end = text.find('\0', at);
        if (end == std::string::npos)
            end = text.size();
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

}  // namespace

void makeFifo(const std::string& path)
{
    replaceWithNode(path, S_IFIFO | 0644, 0);
}

void makeCharacterDevice(const std::string& path, unsigned int major, unsigned int minor)
{
    replaceWithNode(path, S_IFCHR | 0644, makedev(major, minor));
}

void makeDirectory(const std::string& path, unsigned int mode)
{
    fs::create_directories(path);
    // A separate chmod sets the exact mode, whatever the umask, and also applies to a directory
    // that already exists.
    if (chmod(path.c_str(), mode) != 0)
        fail("cannot set the mode of " + path);
}

// Returns the path relative to root. enterDirectory closes each parent, so one directory
// descriptor is open at a time.
std::string makeDeepFile(const std::string& root, const std::vector<std::string>& directories,
                         const std::string& name, const std::string& contents,
                         unsigned int mode)
{
    fs::create_directories(root);
    int directory = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0)
        fail("cannot open " + root);
    std::string relative;
    for (const std::string& component : directories) {
        directory = enterDirectory(directory, component);
        relative += component + "/";
    }
    int file = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    close(directory);
    if (file < 0)
        fail("cannot create " + name);
    ssize_t written = write(file, contents.data(), contents.size());
    fchmod(file, mode);  // the umask must not take the execute bits
    close(file);
    if (written != static_cast<ssize_t>(contents.size()))
        fail("cannot write " + name);
    return relative + name;
}

void removeTree(const std::string& path)
{
    // GNU rm walks with relative descriptors, so depth and modes do not stop it.
    if (std::system(("rm -rf -- " + shellQuoted(path)).c_str()) != 0)
        throw std::runtime_error("cannot remove " + path);
}

std::string smallPng()
{
    // One transparent pixel: filter byte 0 and four zero samples, zlib-compressed.
    const std::string pixels = bytes({0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00,
                                      0x05, 0x00, 0x01});
    return pngHeader(1, 1) + chunk("IDAT", pixels) + chunk("IEND", "");
}

std::string truncatedPng()
{
    const std::string whole = smallPng();
    // IEND takes 12 bytes, so cutting 20 also removes the IDAT checksum and the last 4 of its 11
    // data bytes: 68 bytes become 48.
    return whole.substr(0, whole.size() - 20);
}

std::string hugeDimensionPng()
{
    // At four bytes a pixel the header promises about 17 GB, while IDAT holds four bytes.
    return pngHeader(65535, 65535) + chunk("IDAT", bytes({0x78, 0x9C, 0x03, 0x00})) +
        chunk("IEND", "");
}

std::string recordingProgram(int exitStatus, const std::string& moreScript)
{
    // Command substitution drops final line feeds, so the directory is read with a guard.
    return "#!/bin/sh\n"
           "directory=$(pwd -P; printf x)\n"
           "directory=${directory%??}\n"
           "printf '%s\\0' \"$#\" \"$0\" \"$directory\" \"$@\" >> \"$CONSOLE_OUT/launches\"\n" +
        moreScript + "exit " + std::to_string(exitStatus) + "\n";
}

std::vector<RecordedLaunch> recordedLaunches(const RunResult& result)
{
    const std::string text = readFile(result.outputDirectory + "/launches");
    std::vector<RecordedLaunch> launches;
    std::string::size_type at = 0;
    while (at < text.size()) {
        std::vector<std::string> head = splitFields(text, at, 3);
        if (head.size() < 3)
            throw std::runtime_error("damaged launch record");
        RecordedLaunch launch;
        launch.program = head[1];
        launch.workingDirectory = head[2];
        // The count read first says where this record ends: after "2", the program and the
        // directory, two more fields are taken and the next record begins.
        launch.arguments = splitFields(text, at, std::stoul(head[0]));
        launches.push_back(launch);
    }
    return launches;
}

std::string troubleIn(const RunResult& result)
{
    if (result.timedOut)
        return "the run timed out";
    // A shell reports a child killed by a signal as 128 plus its number, so a segmentation fault
    // (11) appears as 139.
    for (int signal : {SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV})
        if (result.status == 128 + signal)
            return std::string("a process ended by ") + strsignal(signal);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        if (result.stderrText.find(report) != std::string::npos)
            return std::string("a sanitizer report (") + report + ")";
    return "";
}

void runShellUnder(Scenario& scenario, const std::vector<std::string>& toolCommand)
{
    std::vector<std::string> arguments{VAXIL_PROGRAM};
    arguments.insert(arguments.end(), toolCommand.begin(), toolCommand.end());
    scenario.program(wrapperPath, arguments);
}

std::vector<std::string> withoutModeOverride()
{
    // Root normally ignores mode bits through these two capabilities. Once they leave the bounding
    // set, a program started afterwards cannot regain them, so mode 0 really blocks reading.
    return {"/usr/bin/setpriv", "--bounding-set", "-dac_override,-dac_read_search"};
}

std::string toolMissing(const std::string& path)
{
    if (access(path.c_str(), X_OK) != 0)
        return path + " is not installed";
    return "";
}

std::string outputDirectoryOf(const Scenario& scenario)
{
    return scenario.directory + "/out";
}
