// Fuzz target: the listed names' decision against a plain model of the FAT driver's
// lookup. A lookup finds a listed name in another case (each byte folded, ASCII and
// Latin-1 letters), and a short name the driver made for a long one; the decision must
// never rule out a name the model finds, whether the directory's names are compared one
// by one (few) or looked up by key (many), and may say "found as listed" only of a name
// listed byte for byte.
// Input: zero-separated fields; a field whose first byte is odd is a name asked about
// (".png" is appended), any other a listed name (its first byte dropped).
#include <set>

#include <dirent.h>

#include "FuzzSupport.h"
#include "catalogue/ListedNames.h"

namespace {

const std::string suffix = ".png";

unsigned char folded(unsigned char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xc0 && byte <= 0xde && byte != 0xd7))
        return static_cast<unsigned char>(byte + 32);
    return byte;
}

std::string foldedText(const std::string& text)
{
    std::string result;
    for (unsigned char byte : text)
        result += static_cast<char>(folded(byte));
    return result;
}

bool isShortNameCharacter(unsigned char byte)
{
    return byte > 127 || (byte > ' ' && std::string("\"*+,./:;<=>?[\\]|").find(static_cast<char>(byte)) == std::string::npos);
}

// The part of a long name the driver keeps for its short name, upper case, invalid
// characters dropped or replaced as it does.
std::string shortPart(const std::string& text, std::size_t most)
{
    std::string kept;
    for (unsigned char byte : text) {
        if (kept.size() == most)
            break;
        if (byte == ' ' || byte == '.')
            continue;
        const char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
        kept += isShortNameCharacter(byte) ? upper : '_';
    }
    return kept;
}

// The short names the driver may make for a long name: without a numeric tail, and with
// the first few tails.
std::vector<std::string> shortNames(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : shortPart(name.substr(dot + 1), 3);
    const std::string end = extension.empty() ? "" : "." + extension;
    std::vector<std::string> names = {shortPart(base, 8) + end};
    for (int tail = 1; tail <= 4; ++tail)
        names.push_back(shortPart(base, 6) + "~" + std::to_string(tail) + end);
    return names;
}

// The name with its end replaced by the suffix, when the end is another case of it.
bool withSuffix(const std::string& name, std::string& asked)
{
    if (name.size() < suffix.size() || foldedText(name.substr(name.size() - suffix.size())) != suffix)
        return false;
    asked = name.substr(0, name.size() - suffix.size()) + suffix;
    return true;
}

// What the model's lookup finds: every listed name and short name, folded.
std::set<std::string> modelFinds(const std::vector<std::string>& listed)
{
    std::set<std::string> found;
    for (const std::string& name : listed) {
        found.insert(foldedText(name));
        for (const std::string& made : shortNames(name))
            found.insert(foldedText(made));
    }
    return found;
}

bool listedExactly(const std::vector<std::string>& listed, const std::string& asked)
{
    for (const std::string& name : listed) {
        if (name == asked)
            return true;
    }
    return false;
}

// Names no lookup of a name asked about can find, longer than any, that make the listed
// names more than are compared one by one; and what the model's lookup finds of them.
const std::vector<std::string>& fillers()
{
    static std::vector<std::string> names;
    for (int i = static_cast<int>(names.size()); i < 24; ++i)
        names.push_back(std::string(520, 'f') + std::to_string(i) + suffix);
    return names;
}

const std::set<std::string>& fillersFound()
{
    static const std::set<std::string> found = modelFinds(fillers());
    return found;
}

// The directory holds the names listed, and the fillers too when withFillers.
void checkDirectory(const std::vector<std::string>& listed, const std::vector<std::string>& asked,
                    bool withFillers)
{
    std::vector<std::string> all = listed;
    if (withFillers)
        all.insert(all.end(), fillers().begin(), fillers().end());
    ListedNames names(suffix);
    for (const std::string& name : all)
        names.add(name.data(), name.size(), DT_REG);
    names.finish();
    const std::set<std::string> found = modelFinds(listed);
    const auto modelFindsName = [&](const std::string& name) {
        const std::string key = foldedText(name);
        return found.count(key) || (withFillers && fillersFound().count(key));
    };
    const auto among = [&](const std::string& name) {
        return visible(name) + " among " + visible(listed) + (withFillers ? " and 24 longer names" : "");
    };
    for (const std::string& name : asked) {
        if (modelFindsName(name) && !names.mayHold(name.data(), name.size()))
            reportBroken("a name the driver's lookup may find is not ruled out", among(name), "ruled out");
        if (names.holdsAsListed(name.data(), name.size()) && !listedExactly(all, name))
            reportBroken("only a name listed byte for byte is found as listed", among(name), "found as listed");
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> listed;
    std::vector<std::string> asked;
    for (const std::string& field : zeroSeparatedFields(inputText(data, size))) {
        if (field.empty())
            continue;
        const std::string name = field.substr(1);
        if (static_cast<unsigned char>(field[0]) & 1) {
            asked.push_back(name + suffix);
        } else if (!name.empty()) {
            listed.push_back(name);
        }
    }
    // What a lookup may find of each listed name: itself in other cases, its short names.
    for (const std::string& name : listed) {
        std::string other;
        for (const std::string& variant : {name, foldedText(name)}) {
            if (withSuffix(variant, other))
                asked.push_back(other);
        }
        for (const std::string& made : shortNames(name)) {
            if (withSuffix(made, other))
                asked.push_back(other);
        }
    }
    checkDirectory(listed, asked, false);
    checkDirectory(listed, asked, true);
    return 0;
}
