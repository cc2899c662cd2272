// The icon cases: names a case-folding lookup finds in other cases, 8.3 short names
// the FAT driver makes, bytes above 127, and entries that are not plain files.
#include "support/IconTable.h"

#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "catalogue/CardScan.h"
#include "catalogue/PathFunctions.h"

namespace {

// Makes files and icons with awkward names and kinds, walks them with scanDirectory and checks
// every icon path the walk reports against a direct lookup of the name. makeCases builds the
// table's cases and two crowded directories, noting in the shared IconTableRun what was made and
// what the file system refused. runIconTable then walks the root and compares, so everything has
// to exist before the walk begins. dropModeOverride stands apart: root has to call it before the
// run for the unsearchable directory's mode to have its effect.
enum IconKind { NoIcon, PlainIcon, LinkToIcon, DanglingLink, DirectoryIcon, FifoIcon, UnsearchableDirectory };

// One row of the table, with paths relative to the root. A null icon goes with NoIcon; rows that
// leave out before get null there, and nothing extra is made.
struct IconCase {
    const char* what;
    const char* file;
    const char* icon;
    IconKind kind;
    const char* before;  // made before the icon, so that the driver's short names count on
};

// Each case in a directory of its own, so that no case's names decide another's.
const IconCase iconCases[] = {
    {"exact name", "exact/song.mp3", "exact/song.png", PlainIcon},
    {"icon differing in case", "case/Game.gpe", "case/GAME.png", PlainIcon},
    {"extension differing in case", "ext/movie.avi", "ext/movie.PNG", PlainIcon},
    {"Z against z", "zed/Zebra crossing.gpe", "zed/zebra CROSSING.png", PlainIcon},
    {"link to an icon", "link/linked.gpe", "link/linked.png", LinkToIcon},
    {"dangling link", "dangling/gone.gpe", "dangling/gone.png", DanglingLink},
    {"directory named like an icon", "folder/game.gpe", "folder/game.png", DirectoryIcon},
    {"icon in an ancestor for a file without a dot", "old.games/readme", "old.png", PlainIcon},
    {"ancestor's icon in another case", "new.games/readme", "NEW.PNG", PlainIcon},
    {"file without a dot, icon beside it", "plain/readme", "plain/README.png", PlainIcon},
    {"bytes above 127, icon in another case", "utf8/\xc3\xa9t\xc3\xa9 song.mp3",
     "utf8/\xc3\x89T\xc3\x89 SONG.png", PlainIcon},
    {"bytes above 127, same bytes", "utf8same/caf\xc3\xa9 au lait.mp3", "utf8same/caf\xc3\xa9 au lait.png",
     PlainIcon},
    {"bytes above 127, no icon", "utf8none/\xc3\xa9t\xc3\xa9 song.mp3", nullptr, NoIcon},
    {"latin-1, icon an 8.3 name in another case", "latin1/caf\xe9.gpe", "latin1/CAF\xc9.png", PlainIcon},
    {"latin-1, long icon name in another case", "latin1long/caf\xe9 au lait.gpe",
     "latin1long/CAF\xc9 AU LAIT.png", PlainIcon},
    {"latin-1, letters that differ other than by case", "latin1other/caf\xe9 noir.gpe",
     "latin1other/caf\xe8 noir.png", PlainIcon},
    {"latin-1, no icon", "latin1none/\xe9t\xe9 song.mp3", nullptr, NoIcon},
    {"candidate a valid 8.3 name, no icon", "short/prog_12.gpe", nullptr, NoIcon},
    {"candidate a valid 8.3 name, icon in another case", "short2/TRACK01.mp3", "short2/track01.PNG",
     PlainIcon},
    {"short name with a tail, the icon's", "tilde/LONGNA~1.gpe", "tilde/LongName_here.png", PlainIcon},
    {"short name with a tail, in lower case", "tildelow/longna~1.gpe", "tildelow/LongName_here.png", PlainIcon},
    {"the second short name with a tail", "tilde2nd/LONGNA~2.gpe", "tilde2nd/LongName_two.png", PlainIcon,
     "tilde2nd/LongName_one.png"},
    {"short name without a tail (nonumtail)", "notail/PROGRAM_.gpe", "notail/program_icon.png", PlainIcon},
    {"short name without a tail, in lower case", "notaillow/program_.gpe", "notaillow/program_icon.png", PlainIcon},
    {"short name of an 8.3 name in mixed case", "mixed/README.txt", "mixed/ReadMe.png", PlainIcon},
    {"long name with ~1, icon in another case", "tilde2/a~1 long name.gpe", "tilde2/A~1 LONG NAME.png",
     PlainIcon},
    {"long name, no icon", "none/a long name without its icon.mp3", nullptr, NoIcon},
    {"icon that is a FIFO", "fifo/the song.mp3", "fifo/the song.png", FifoIcon},
    {"icon in a directory that can be read but not searched", "unsearchable/a long name.gpe",
     "unsearchable/a long name.png", UnsearchableDirectory},
    {"question mark in the name", "question/what is it?.mp3", "question/what is it?.png", PlainIcon},
    {"colon and hex digits in the name", "colon/a long:00e9 name.mp3", "colon/a long:00e9 name.png",
     PlainIcon},
};

// Listed icon names added to a case's directory in its second making: more than the
// listing compares one by one.
const int fillerNames = 24;

bool createFile(const std::string& path)
{
    // A file already there is emptied and counts as made. On a case-folding file system a name in
    // another case can open that same file.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

bool createDirectories(const std::string& path)
{
    // Starting at 1 steps over a leading slash. For /a/b/c the loop makes /a and /a/b; failures
    // are ignored here because parents often exist already, and the last mkdir decides.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    return mkdir(path.c_str(), 0755) == 0 || isDirectory(path);
}

bool createIcon(const std::string& path, IconKind kind, std::vector<std::string>& unsearchable)
{
    switch (kind) {
    case PlainIcon:
        return createFile(path);
    case LinkToIcon:
        // The target is relative to the link's own directory, so the link works wherever the root
        // lies. Where symlink is not supported the case ends up in notHeld.
        return createFile(directoryOf(path) + "/real.bmp") && symlink("real.bmp", path.c_str()) == 0;
    case DanglingLink:
        return symlink("nowhere.png", path.c_str()) == 0;
    case DirectoryIcon:
        return createDirectories(path);
    case FifoIcon:
        return mkfifo(path.c_str(), 0644) == 0;
    case UnsearchableDirectory:
        // Mode 0644 leaves a directory readable without the execute bit: its names can be listed,
        // but access() on a path through it fails. The icon has to be created first, since nothing
        // can be created there afterwards.
        if (!createFile(path) || chmod(directoryOf(path).c_str(), 0644) != 0)
            return false;
        unsearchable.push_back(directoryOf(path));
        return true;
    default:
        return true;
    }
}

// The case's directory (its first part) followed by suffix.
std::string moved(const char* path, const std::string& suffix)
{
    // With the suffix "-among-many", "case/Game.gpe" becomes "case-among-many/Game.gpe". A path
    // without a slash, such as "old.png", comes back unchanged and so stays directly below the
    // root.
    const std::string text = path;
    const size_t slash = text.find('/');
    return slash == std::string::npos ? text : text.substr(0, slash) + suffix + text.substr(slash);
}

bool sameDirectory(const IconCase& c)
{
    // False for a case without an icon too; makeCases lets those through with a test of its own.
    return c.icon && directoryOf(c.file) == directoryOf(c.icon);
}

bool makeCase(const std::string& root, const IconCase& c, const std::string& suffix, IconTableRun& run)
{
    const std::string file = root + "/" + moved(c.file, suffix);
    if (!createDirectories(directoryOf(file)))
        return false;
    // Only the second making has a suffix and gets the fillers. FAT forms short names from the
    // leading letters, so these names take none of the LONGNA~ numbers that some cases count on.
    if (!suffix.empty()) {
        for (int i = 0; i < fillerNames; ++i)
            createFile(directoryOf(file) + "/a filler name " + std::to_string(i) + ".png");
    }
    // The order matters. The file comes before the icon because createIcon may close the directory
    // to further names. The before file comes ahead of the icon so that on FAT LongName_one.png
    // takes LONGNA~1 and LongName_two.png is left with LONGNA~2, the name the case looks up.
    if (!createFile(file) || (c.before && !createFile(root + "/" + moved(c.before, suffix)))
        || (c.icon && !createIcon(root + "/" + moved(c.icon, suffix), c.kind, run.unsearchable)))
        return false;
    // Reached only when the whole case was made, so each path listed here is one the walk must
    // report.
    run.casePaths.push_back(file);
    return true;
}

void makeCases(const std::string& root, IconTableRun& run)
{
    for (const IconCase& c : iconCases) {
        // A case that fails in its plain form is noted once and not tried again among many names.
        if (!makeCase(root, c, "", run))
            run.notHeld.push_back(c.what);
        else if ((sameDirectory(c) || !c.icon) && !makeCase(root, c, "-among-many", run))
            run.notHeld.push_back(std::string(c.what) + ", among many names");
    }
    // Many names in one directory, icons in every case, some beyond ASCII.
    createDirectories(root + "/many");
    // The divisors overlap on purpose of variety: 35 gets the accented ending and a .PNG icon,
    // while 77 gets both "Track number 77.PNG" and "TRACK NUMBER 77.png", two files where case
    // counts and a single one where it is folded.
    for (int i = 0; i < 120; ++i) {
        const std::string stem = root + "/many/Track number " + std::to_string(i) + (i % 5 ? "" : " \xc3\xa9");
        createFile(stem + ".mp3");
        if (i % 7 == 0)
            createFile(stem + (i % 2 ? ".PNG" : ".png"));
        if (i % 11 == 0)
            createFile(root + "/many/TRACK NUMBER " + std::to_string(i) + (i % 5 ? "" : " \xc3\xa9") + ".png");
    }
    // Every file with its icon, 8.3 names among them.
    createDirectories(root + "/every");
    for (int i = 0; i < 40; ++i) {
        // Every fourth stem is short enough for 8.3: 8 gives TRK8, 9 gives "Song number 9".
        const std::string stem = root + "/every/" + (i % 4 ? "Song number " : "TRK") + std::to_string(i);
        createFile(stem + ".mp3");
        createFile(stem + ".png");
    }
}

// The bytes, with those outside printable ASCII as \xNN.
std::string printable(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The unsigned type keeps byte >> 4 within 0 to 15; a negative char would index before the
    // digits. Byte 233 prints as \xe9, and a backslash is escaped as well so that it cannot be
    // mistaken for the start of an escape.
    for (unsigned char byte : bytes) {
        if (byte >= ' ' && byte <= '~' && byte != '\\')
            text += static_cast<char>(byte);
        else
            text += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
    }
    return text;
}

}

std::string lookedUpIcon(const std::string& path)
{
    // The file system itself answers for the exact name built here, so case folding and short
    // names follow the rules of the mount. The walk has to reach the same answer, empty when the
    // lookup fails.
    const std::string icon = stripExtension(path) + ".png";
    return fileExists(icon) ? icon : "";
}

IconTableRun runIconTable(const std::string& root)
{
    IconTableRun run;
    makeCases(root, run);
    scanDirectory(run.files, root);
    std::set<std::string> walked;
    for (const FileEntry& entry : run.files)
        walked.insert(entry.path);
    // The comparison below goes through walked files only, so a made file that the walk skipped
    // has to be caught here.
    for (const std::string& path : run.casePaths) {
        if (!walked.count(path))
            run.mismatches.push_back(printable(path) + ": not walked");
    }
    for (const FileEntry& entry : run.files) {
        const std::string expected = lookedUpIcon(entry.path);
        if (entry.iconPath != expected)
            run.mismatches.push_back(printable(entry.path) + ": the walk gives \"" + printable(entry.iconPath)
                                     + "\", access() \"" + printable(expected) + "\"");
    }
    return run;
}

bool dropModeOverride()
{
    // Version 3 of the interface takes two 32-bit words per capability set, hence the array of
    // two; pid 0 means the calling thread.
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // The quotient picks the word and the remainder the bit: CAP_DAC_OVERRIDE is 1, so it
        // clears mask 2 in word 0. The other bits keep what capget read.
        data[capability / 32].effective &= ~(1u << (capability % 32));
        data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    // A capability gone from the permitted set cannot be raised again by a later capset, so the
    // drop lasts.
    return syscall(SYS_capset, &header, data) == 0;
}
