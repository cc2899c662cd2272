// Building the disk states a power cut can leave from an strace log of a journey.
#include "tests/e2e/fixtures/CrashStates.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

// Replays the file calls of a log on an in-memory model of the disks and gathers the distinct
// contents they could hold if power failed after each change. callsIn turns the text into Call
// records, and Disks::replay applies each one to inodes, to the names the program sees and to a
// list of name changes not yet synced. After each call that replay accepts, Disks::cut combines
// subsets of those changes with the unsynced versions of data and mode. readDiskState and
// writeDiskState carry such states from and to host directories.
const char* const straceFileOperations =
    "open,openat,creat,write,pwrite64,writev,ftruncate,truncate,fchmod,fchmodat,chmod,fsync,"
    "fdatasync,sync,syncfs,rename,renameat,renameat2,link,linkat,unlink,unlinkat,mkdir,"
    "mkdirat,rmdir";

// The size stands before the content because the content may itself hold NULs and newlines, so two
// different states cannot run together into the same key.
std::string diskStateKey(const DiskState& state)
{
    std::ostringstream key;
    for (const auto& [path, file] : state)
        key << path << '\0' << file.content.size() << '\0' << file.content << '\0' << file.mode
            << '\0' << file.directory << '\0' << file.file << '\n';
    return key.str();
}

namespace {

// One call of the log: its name, its arguments as strace wrote them, and its result.
struct Call {
    std::string name;
    std::vector<std::string> arguments;
    std::string result;
};

// Splits "name(a, b, c) = result" at the commas outside quotes, brackets and decorations.
bool parseCall(const std::string& text, Call& call)
{
    const std::string::size_type open = text.find('(');
    if (open == std::string::npos)
        return false;
    call.name = text.substr(0, open);
    call.arguments.clear();
    // Commas count as separators only at depth 0, so a comma inside a decoration such as 3</d/a,b>
    // or inside a struct stays within its argument.
    int depth = 0;
    bool quoted = false;
    std::string current;
    std::string::size_type i = open + 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Escapes are copied undecoded together with the character after the backslash, so an
            // escaped quote does not end the string. unquoted decodes them later.
            current += c;
            if (c == '\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(' || c == '[' || c == '{' || c == '<')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}' || c == '>') && depth > 0)
            --depth;
        else if (c == ')' && depth == 0)
            break;
        if (c == ',' && depth == 0) {
            call.arguments.push_back(current);
            current.clear();
            while (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            continue;
        }
        current += c;
    }
    // The text ran out before the closing parenthesis, so this is not a whole call.
    if (i >= text.size())
        return false;
    if (!current.empty())
        call.arguments.push_back(current);
    // The search starts at the closing parenthesis, so a " = " inside a string argument is not
    // taken for the result. Without one the result stays empty, and replay then ignores the call.
    const std::string::size_type equals = text.find(" = ", i);
    call.result = equals == std::string::npos ? "" : text.substr(equals + 3);
    return true;
}

int hexValue(char c)
{
    // Expects a hex digit, which the caller does not check. Setting bit 0x20 folds upper case to
    // lower, so 'F' and 'f' both give 15.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The bytes of a quoted strace string ("\x01\n..."); throws when strace cut it short.
std::string unquoted(const std::string& argument)
{
    if (argument.empty() || argument[0] != '"')
        throw std::runtime_error("not a string: " + argument);
    std::string bytes;
    std::string::size_type i = 1;
    for (; i < argument.size() && argument[i] != '"'; ++i) {
        if (argument[i] != '\\') {
            bytes += argument[i];
            continue;
        }
        const char c = argument[++i];
        if (c == 'x') {
            bytes += static_cast<char>(hexValue(argument[i + 1]) * 16 + hexValue(argument[i + 2]));
            i += 2;
        } else if (c >= '0' && c <= '7') {
            // Up to three octal digits are read, so \101 gives 1*64 + 0*8 + 1 = 65, an 'A'. The
            // loop stops one past the last digit, and the step back makes up for the increment of
            // the outer loop.
            int value = 0;
            for (int digits = 0; digits < 3 && argument[i] >= '0' && argument[i] <= '7'; ++digits)
                value = value * 8 + (argument[i++] - '0');
            --i;
            bytes += static_cast<char>(value);
        } else {
            // Letters map by position in the two strings. Any other escaped character, such as a
            // quote or a backslash, stands for itself.
            const std::string from = "ntrvf", to = "\n\t\r\v\f";
            const std::string::size_type at = from.find(c);
            bytes += at == std::string::npos ? c : to[at];
        }
    }
    if (argument.compare(i, std::string::npos, "\"...") == 0)
        throw std::runtime_error("a string cut short by strace: raise its -s");
    return bytes;
}

// The path in a descriptor's decoration ("3</usr/gp2x/gp2xmenu>", "AT_FDCWD</tmp>"), or "".
std::string decoration(const std::string& argument)
{
    // Takes the first '<' and requires '>' at the very end, so angle brackets within the path
    // survive. For 3</d/f.new> the '<' is at 1 and the size is 11, which leaves the 8 characters
    // /d/f.new.
    const std::string::size_type open = argument.find('<');
    if (open == std::string::npos || argument.back() != '>')
        return "";
    return argument.substr(open + 1, argument.size() - open - 2);
}

// Gives an absolute path with "." and ".." folded by text alone, without looking at the host's
// file system or following links. A relative path whose directory is unknown gives "", which lies
// on no disk, so the callers treat the call as having no effect.
std::string resolved(const std::string& directoryArgument, const std::string& pathArgument)
{
    const std::string path = unquoted(pathArgument);
    if (!path.empty() && path[0] == '/')
        return fs::path(path).lexically_normal().string();
    const std::string directory = decoration(directoryArgument);
    if (directory.empty())
        return "";
    return (fs::path(directory) / path).lexically_normal().string();
}

mode_t numberIn(const std::string& argument)
{
    // Base 0 lets the prefix decide, so "0755" is read as octal.
    return static_cast<mode_t>(std::strtoul(argument.c_str(), nullptr, 0));
}

mode_t processUmask()
{
    // The mask can only be read by setting it, hence the second call to put it back. Between the
    // two calls the mask is 0 for the whole process.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Both lists always hold at least one entry, and the last one equals the present data or mode. The
// code that picks an option relies on neither being empty.
struct Inode {
    std::string data;
    mode_t mode = 0;
    bool directory = false;
    std::vector<std::string> versions;  // what the device may hold: the synced data first
    std::vector<mode_t> modes;          // the same for the mode
};

enum class Change { Create, Link, Rename, Unlink };

// The inode is kept beside the paths because, once earlier changes are lost, a path may belong to
// another file. Creates and unlinks use `to` and leave `from` empty.
struct NameChange {
    Change change;
    std::string from;  // renames and links
    std::string to;
    int inode;
};

using Names = std::map<std::string, int>;

// Performs one change on a set of names from which earlier changes may be missing, so it must not
// assume that the names are as they were when the call ran.
void apply(const NameChange& change, Names& names)
{
    switch (change.change) {
    case Change::Create:
    case Change::Link:
        names[change.to] = change.inode;
        break;
    case Change::Rename: {
        names[change.to] = change.inode;
        const Names::iterator from = names.find(change.from);
        // The old name goes only if it still means the renamed file. Suppose f was unlinked,
        // created anew and renamed to g: when just the rename is kept, f is still the old file and
        // must stay.
        if (from != names.end() && from->second == change.inode)
            names.erase(from);
        break;
    }
    case Change::Unlink: {
        const Names::iterator at = names.find(change.to);
        if (at != names.end() && at->second == change.inode)
            names.erase(at);
        break;
    }
    }
}

// The replay of the log on the disks, with what a cut may keep of it.
class Disks {
public:
    Disks(const DiskState& initial, const std::vector<std::string>& directories)
        : roots(directories), umaskBits(processUmask())
    {
        // Paths with the same file number in the initial state are hard links and must share one
        // inode, so that a write through one shows in the other.
        std::map<int, int> inodeOf;
        for (const auto& [path, file] : initial) {
            if (!inodeOf.count(file.file)) {
                inodeOf[file.file] = static_cast<int>(inodes.size());
                inodes.push_back(Inode{file.content, file.mode, file.directory, {file.content}, {file.mode}});
            }
            current[path] = inodeOf[file.file];
        }
        // The initial state counts as fully on the device, so no cut can lose any of it unless a
        // logged call changes it.
        synced = current;
    }

    // False when the call changes nothing on a disk.
    bool replay(const Call& call)
    {
        // Failed calls, and those whose result is missing or unknown, leave the model untouched.
        if (call.result.rfind("-1", 0) == 0 || call.result.empty() || call.result[0] == '?')
            return false;
        const std::string& n = call.name;
        const std::vector<std::string>& a = call.arguments;
        if (n == "sync" || n == "syncfs")
            return syncAll();
        if (n == "open" || n == "creat" || n == "openat") {
            const bool at = n == "openat";
            // Without a directory argument only an absolute path can be placed; a relative one
            // resolves to "" and is ignored.
            const std::string path = at ? resolved(a[0], a[1]) : resolved("", a[0]);
            const std::string flags = n == "creat" ? "O_CREAT|O_TRUNC" : a[at ? 2 : 1];
            const std::size_t modeAt = n == "creat" ? 1 : (at ? 3 : 2);
            return opened(path, flags, a.size() > modeAt ? numberIn(a[modeAt]) : 0);
        }
        // Only the bytes the kernel accepted are kept: a write of 6 bytes with result 4 adds the
        // first 4. The string is decoded before the path is checked, so one cut short throws even
        // for a descriptor off the disks. Offset -1 stands for a plain write, taken as an append.
        if (n == "write" || n == "pwrite64")
            return written(decoration(a[0]), unquoted(a[1]).substr(0, std::stoul(call.result)),
                           n == "pwrite64" ? std::stol(a[3]) : -1);
        // Throws rather than leave a change on the disks out of the model. Elsewhere, as on a
        // terminal, the call falls through and is ignored.
        if (n == "writev" && onDisk(decoration(a[0])))
            throw std::runtime_error("writev is not modelled");
        if (n == "ftruncate" || n == "truncate")
            return truncated(n == "ftruncate" ? decoration(a[0]) : resolved("", a[0]), std::stoul(a[1]));
        if (n == "fchmod")
            return modeChanged(decoration(a[0]), numberIn(a[1]));
        if (n == "chmod" || n == "fchmodat")
            return n == "chmod" ? modeChanged(resolved("", a[0]), numberIn(a[1]))
                                : modeChanged(resolved(a[0], a[1]), numberIn(a[2]));
        // fdatasync settles the data but leaves the unsynced modes open to loss.
        if (n == "fsync" || n == "fdatasync")
            return fileSynced(decoration(a[0]), n == "fsync");
        if (n == "rename" || n == "link")
            return nameChanged(n == "rename" ? Change::Rename : Change::Link, resolved("", a[0]),
                               resolved("", a[1]));
        if (n == "renameat" || n == "renameat2" || n == "linkat")
            return nameChanged(n == "linkat" ? Change::Link : Change::Rename, resolved(a[0], a[1]),
                               resolved(a[2], a[3]));
        if (n == "unlink" || n == "rmdir")
            return removed(resolved("", a[0]));
        if (n == "unlinkat")
            return removed(resolved(a[0], a[1]));
        if (n == "mkdir" || n == "mkdirat")
            return madeDirectory(n == "mkdir" ? resolved("", a[0]) : resolved(a[0], a[1]),
                                 numberIn(a[n == "mkdir" ? 1 : 2]));
        return false;
    }

    // Every state the cut now can leave (or a sample of them), added to `states`.
    void cut(int limit, std::mt19937& random, std::map<std::string, DiskState>& states,
             CrashStates& counts)
    {
        // Each pending name change is one bit of a subset. Up to 12 changes give at most 4096
        // subsets, few enough to count their combinations first; with more changes, or a total
        // above the limit, states are drawn at random instead.
        const std::size_t changes = pending.size();
        double total = 0;
        if (changes <= 12)
            for (unsigned long subset = 0; subset < (1ul << changes); ++subset)
                total += choicesOf(namesAfter(subset));
        if (changes > 12 || total > limit) {
            ++counts.sampledCuts;
            // Draws may repeat. A repeat raises the count of combinations but adds no new state.
            for (int i = 0; i < limit; ++i) {
                const unsigned long subset =
                    changes == 0 ? 0 : std::uniform_int_distribution<unsigned long>(0, (1ul << changes) - 1)(random);
                const Names names = namesAfter(subset);
                add(stateOf(names, randomChoice(names, random)), states, counts);
            }
            return;
        }
        for (unsigned long subset = 0; subset < (1ul << changes); ++subset) {
            const Names names = namesAfter(subset);
            const std::vector<std::size_t> sizes = optionCounts(names);
            std::vector<std::size_t> choice(sizes.size(), 0);
            // Counts through the choices like an odometer whose first digit turns fastest. Sizes
            // {2, 3} give 00, 10, 01, 11, 02, 12, and then every digit wraps and the loop ends.
            // With no files there are no digits, and the one empty choice is added once.
            for (;;) {
                add(stateOf(names, choice), states, counts);
                std::size_t digit = 0;
                while (digit < choice.size() && ++choice[digit] == sizes[digit])
                    choice[digit++] = 0;
                if (digit == choice.size())
                    break;
            }
        }
    }

private:
    // True strictly below a root, not for the root itself. The added slash keeps /d2/x from
    // matching the root /d.
    bool onDisk(const std::string& path) const
    {
        for (const std::string& root : roots)
            if (path.rfind(root + "/", 0) == 0)
                return true;
        return false;
    }

    bool isRoot(const std::string& path) const
    {
        for (const std::string& root : roots)
            if (path == root)
                return true;
        return false;
    }

    int fileAt(const std::string& path) const
    {
        const Names::const_iterator at = current.find(path);
        return at == current.end() ? -1 : at->second;
    }

    bool syncAll()
    {
        synced = current;
        pending.clear();
        for (Inode& inode : inodes) {
            // Only the present data and mode remain possible, and with no pending changes the next
            // cut has a single outcome.
            inode.versions = {inode.data};
            inode.modes = {inode.mode};
        }
        return true;
    }

    int newInode(mode_t mode, bool directory)
    {
        // The log shows the mode that was asked for, so the umask of this process is applied to
        // it: 0666 under 022 becomes 0644. The single empty version means that a cut can leave a
        // new file with no data.
        inodes.push_back(Inode{"", mode & ~umaskBits, directory, {""}, {mode & ~umaskBits}});
        return static_cast<int>(inodes.size()) - 1;
    }

    bool opened(const std::string& path, const std::string& flags, mode_t mode)
    {
        if (!onDisk(path))
            return false;
        const int existing = fileAt(path);
        if (existing < 0 && flags.find("O_CREAT") != std::string::npos) {
            current[path] = newInode(mode, false);
            pending.push_back({Change::Create, "", path, current[path]});
            return true;
        }
        // An existing file is emptied in place and keeps its inode, so its old versions stay
        // possible until a sync.
        if (existing >= 0 && flags.find("O_TRUNC") != std::string::npos)
            return truncated(path, 0);
        return false;
    }

    bool written(const std::string& path, const std::string& bytes, long offset)
    {
        const int file = fileAt(path);
        if (!onDisk(path) || file < 0)
            return false;
        Inode& inode = inodes[file];
        const std::size_t start = offset < 0 ? inode.data.size() : static_cast<std::size_t>(offset);
        // Versions are built as growing prefixes, which holds only for appends, so a pwrite64 must
        // start exactly at the present end.
        if (start != inode.data.size())
            throw std::runtime_error("a write that does not append to " + path + " is not modelled");
        // Adds a version for each 512-byte boundary of the file that falls inside this write. A
        // write of 100 bytes at 500 crosses 512, so a version with its first 12 bytes comes before
        // the full one.
        for (std::size_t boundary = (start / 512 + 1) * 512; boundary < start + bytes.size(); boundary += 512)
            inode.versions.push_back(inode.data + bytes.substr(0, boundary - start));
        inode.data += bytes;
        inode.versions.push_back(inode.data);
        return true;
    }

    bool truncated(const std::string& path, std::size_t length)
    {
        const int file = fileAt(path);
        if (!onDisk(path) || file < 0)
            return false;
        // A greater length pads the data with NUL bytes, as growing a file by truncate does.
        inodes[file].data.resize(length);
        inodes[file].versions.push_back(inodes[file].data);
        return true;
    }

    bool modeChanged(const std::string& path, mode_t mode)
    {
        const int file = fileAt(path);
        if (!onDisk(path) || file < 0)
            return false;
        inodes[file].mode = mode & 07777;
        inodes[file].modes.push_back(inodes[file].mode);
        return true;
    }

    // A directory's fsync keeps the changes of names in it.
    bool fileSynced(const std::string& path, bool withMode)
    {
        // The roots have no inode in the model, so they are recognised by path; other directories
        // are looked up.
        if (isRoot(path) || (onDisk(path) && fileAt(path) >= 0 && inodes[fileAt(path)].directory)) {
            std::vector<NameChange> still;
            for (const NameChange& change : pending) {
                // A rename or link between two directories is not settled by the fsync of either
                // one. It stays pending until a sync of everything.
                const bool inside = fs::path(change.to).parent_path() == path &&
                    (change.from.empty() || fs::path(change.from).parent_path() == path);
                if (inside)
                    apply(change, synced);
                else
                    still.push_back(change);
            }
            pending.swap(still);
            return true;
        }
        const int file = fileAt(path);
        if (!onDisk(path) || file < 0)
            return false;
        Inode& inode = inodes[file];
        // Syncing a file settles its content but not its name: its create or rename stays pending
        // until the directory is synced.
        inode.versions = {inode.data};
        if (withMode)
            inode.modes = {inode.mode};
        return true;
    }

    bool nameChanged(Change change, const std::string& from, const std::string& to)
    {
        const int file = fileAt(from);
        // When both names already mean the same file, a rename does nothing and leaves both in
        // place, so nothing is recorded.
        if (!onDisk(to) || file < 0 || fileAt(to) == file)
            return false;
        current[to] = file;
        if (change == Change::Rename)
            current.erase(from);
        pending.push_back({change, from, to, file});
        return true;
    }

    bool removed(const std::string& path)
    {
        const int file = fileAt(path);
        if (!onDisk(path) || file < 0)
            return false;
        // Only the name goes. The inode stays in the vector because a cut that loses the unlink
        // brings the file back.
        current.erase(path);
        pending.push_back({Change::Unlink, "", path, file});
        return true;
    }

    bool madeDirectory(const std::string& path, mode_t mode)
    {
        if (!onDisk(path) || fileAt(path) >= 0)
            return false;
        current[path] = newInode(mode, true);
        pending.push_back({Change::Create, "", path, current[path]});
        return true;
    }

    Names namesAfter(unsigned long subset) const
    {
        // Starts from the names known to be on the device and applies the chosen changes in log
        // order. Bit 0 is the oldest pending change, so subset 2 keeps only the second one.
        Names names = synced;
        for (std::size_t i = 0; i < pending.size(); ++i)
            if (subset & (1ul << i))
                apply(pending[i], names);
        // A name whose directory is not there is not there either.
        for (Names::iterator at = names.begin(); at != names.end();) {
            // The map is sorted, so a directory comes before the names inside it. If it is erased
            // here, its children find no parent later in the same pass, at any depth.
            const std::string parent = fs::path(at->first).parent_path().string();
            const bool placed = isRoot(parent) ||
                (names.count(parent) && inodes[names.at(parent)].directory);
            at = placed ? std::next(at) : names.erase(at);
        }
        return names;
    }

    // Per distinct file of the names (in the order of its first name): data versions x modes.
    std::vector<int> filesOf(const Names& names) const
    {
        // This order is what ties an entry of a choice to its file: optionCounts, randomChoice and
        // stateOf must all go through it with the same names.
        std::vector<int> files;
        for (const auto& [path, file] : names)
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        return files;
    }

    std::vector<std::size_t> optionCounts(const Names& names) const
    {
        std::vector<std::size_t> sizes;
        for (int file : filesOf(names))
            sizes.push_back(inodes[file].versions.size() * inodes[file].modes.size());
        return sizes;
    }

    double choicesOf(const Names& names) const
    {
        // A double, because the product over many files could overflow an integer.
        double product = 1;
        for (std::size_t size : optionCounts(names))
            product *= static_cast<double>(size);
        return product;
    }

    std::vector<std::size_t> randomChoice(const Names& names, std::mt19937& random) const
    {
        std::vector<std::size_t> choice;
        for (std::size_t size : optionCounts(names))
            choice.push_back(std::uniform_int_distribution<std::size_t>(0, size - 1)(random));
        return choice;
    }

    DiskState stateOf(const Names& names, const std::vector<std::size_t>& choice) const
    {
        const std::vector<int> files = filesOf(names);
        DiskState state;
        for (const auto& [path, file] : names) {
            const std::size_t index = std::find(files.begin(), files.end(), file) - files.begin();
            const Inode& inode = inodes[file];
            const std::size_t option = index < choice.size() ? choice[index] : 0;
            DiskFile& entry = state[path];
            entry.directory = inode.directory;
            // One number encodes both picks, the version as remainder and the mode as quotient.
            // With 3 versions and 2 modes, option 4 means version 1 and mode 1.
            entry.content = inode.directory ? "" : inode.versions[option % inode.versions.size()];
            entry.mode = inode.modes[option / inode.versions.size()];
            // Files are numbered from 1 by their first name, not by inode, so equal states reached
            // in different ways get equal keys.
            entry.file = static_cast<int>(index) + 1;
        }
        return state;
    }

    static void add(const DiskState& state, std::map<std::string, DiskState>& states, CrashStates& counts)
    {
        // Counts every combination tried, while emplace keeps only the first state for each key.
        ++counts.combinations;
        states.emplace(diskStateKey(state), state);
    }

    std::vector<std::string> roots;
    mode_t umaskBits;
    // Entries are added but never removed, since the name maps and pending changes refer to them
    // by index.
    std::vector<Inode> inodes;
    // What the running program sees, against which each call is looked up.
    Names current;
    // What is certainly on the device, whatever a cut loses.
    Names synced;
    // Name changes since the last sync that covered them, in log order, which namesAfter and
    // fileSynced rely on.
    std::vector<NameChange> pending;
};

// The log's calls in the order they completed, an interrupted call joined with its resumption.
std::vector<Call> callsIn(const std::string& log)
{
    std::vector<Call> calls;
    // Keyed by the process number at the start of the line, since calls of several processes may
    // interleave.
    std::map<std::string, std::string> unfinished;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string::size_type blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string pid = line.substr(0, blank);
        std::string text = line.substr(line.find_first_not_of(' ', blank));
        const std::string cut = " <unfinished ...>";
        if (text.size() > cut.size() && text.compare(text.size() - cut.size(), cut.size(), cut) == 0) {
            unfinished[pid] = text.substr(0, text.size() - cut.size());
            continue;
        }
        if (text.rfind("<... ", 0) == 0) {
            const std::string::size_type resumed = text.find(" resumed>");
            if (resumed == std::string::npos || !unfinished.count(pid))
                continue;
            // Nine is the length of " resumed>". The halves "fsync(3</d/f>" and "<... fsync
            // resumed>) = 0" join to "fsync(3</d/f>) = 0", which takes its place in the order
            // where it finished.
            text = unfinished[pid] + text.substr(resumed + 9);
            unfinished.erase(pid);
        }
        Call call;
        if (parseCall(text, call))
            calls.push_back(call);
    }
    return calls;
}

}  // namespace

DiskState readDiskState(const std::map<std::string, std::string>& hostDirectories)
{
    DiskState state;
    std::map<std::pair<dev_t, ino_t>, int> files;
    for (const auto& [disk, host] : hostDirectories) {
        // A host directory that does not exist reads as an empty disk.
        if (!fs::exists(host))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host)) {
            struct stat status;
            // lstat looks at a link itself, so symbolic links are skipped instead of being read as
            // their targets.
            if (lstat(entry.path().c_str(), &status) != 0 || S_ISLNK(status.st_mode))
                continue;
            DiskFile& file = state[disk + "/" + fs::relative(entry.path(), host).string()];
            file.directory = S_ISDIR(status.st_mode);
            file.mode = status.st_mode & 07777;
            file.content = file.directory ? "" : readFile(entry.path().string());
            // Device and inode number together identify a file, so hard links get the same number,
            // even across two of the given directories.
            const auto key = std::make_pair(status.st_dev, status.st_ino);
            if (!files.count(key))
                files[key] = static_cast<int>(files.size()) + 1;
            file.file = files[key];
        }
    }
    return state;
}

CrashStates crashStates(const std::string& log, const DiskState& initial,
                        const std::vector<std::string>& diskDirectories, int limit)
{
    CrashStates result;
    Disks disks(initial, diskDirectories);
    // The fixed seed makes a sampled run repeatable.
    std::mt19937 random(20261225);
    std::map<std::string, DiskState> states;
    for (const Call& call : callsIn(log)) {
        // Calls without effect on the disks add no cut. If no call has one, the result holds no
        // states at all, not even the initial one.
        if (!disks.replay(call))
            continue;
        ++result.operations;
        disks.cut(limit, random, states, result);
    }
    for (auto& [key, state] : states)
        result.distinct.push_back(state);
    return result;
}

void writeDiskState(const DiskState& state, const std::map<std::string, std::string>& hostDirectories)
{
    std::map<int, std::string> written;
    // The sorted order puts a directory before its contents, so each parent exists by the time a
    // file is written into it.
    for (const auto& [path, file] : state) {
        std::string host;
        // The last match wins. If one disk path lies within another, the longer one sorts later
        // and is the one used.
        for (const auto& [disk, directory] : hostDirectories)
            if (path.rfind(disk + "/", 0) == 0)
                host = directory + path.substr(disk.size());
        if (host.empty())
            throw std::runtime_error("no host directory for " + path);
        if (file.directory) {
            fs::create_directories(host);
            fs::permissions(host, static_cast<fs::perms>(file.mode));
        } else if (written.count(file.file)) {
            // A further name of a file already written becomes a hard link to it, which fails if
            // that host path already exists.
            fs::create_hard_link(written[file.file], host);
        } else {
            writeFile(host, file.content, file.mode);
            written[file.file] = host;
        }
    }
}

std::string describeDiskState(const DiskState& state)
{
    std::ostringstream text;
    for (const auto& [path, file] : state) {
        text << "  " << path << ": " << (file.directory ? "directory" : "file") << " " << file.file
             << ", mode " << std::oct << file.mode << std::dec << ", " << file.content.size()
             << " bytes";
        const std::string start = file.content.substr(0, 40);
        // Shows the first line only, from at most 40 bytes. The dots mean that the content is
        // longer than 40 bytes, not that lines were left out: "a\nb" shows as "a" without them.
        if (!file.directory)
            text << " \"" << (start.find('\n') == std::string::npos ? start : start.substr(0, start.find('\n')))
                 << (file.content.size() > start.size() ? "..." : "") << "\"";
        text << "\n";
    }
    return text.str();
}
