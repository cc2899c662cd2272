// Fuzz target: whatever shellQuote quotes reads back, through a strict reader of
// shell words, as exactly one word equal to it, and a command line as its words.
// Input: words separated by zero bytes (no shell word can hold one).
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "ShellWords.h"
#include "core/Launch.h"

namespace {

struct ReaderCase {
    const char* text;
    bool accepted;
    std::vector<std::string> words;
};

// The reader is the oracle: it must reject what a shell would not read as plain words.
const ReaderCase readerCases[] = {
    { "abc", true, { "abc" } },
    { " a  b\tc ", true, { "a", "b", "c" } },
    { "'a b' ''", true, { "a b", "" } },
    { "'it'\\''s'", true, { "it's" } },
    { "\"x\\$y\\q\"", true, { "x$y\\q" } },
    { "x a=1", true, { "x", "a=1" } },
    { "$x", false, {} },
    { "a;b", false, {} },
    { "'open", false, {} },
    { "\"`id`\"", false, {} },
    { "a*", false, {} },
    { "x #c", false, {} },
    { "~", false, {} },
    { "a=1 x", false, {} },
    { "if", false, {} },
    { "a\nb", false, {} },
    { "a\\", false, {} },
    { "a\\\nb", false, {} },
};

void checkReader()
{
    for (const ReaderCase& check : readerCases) {
        std::vector<std::string> words;
        const bool accepted = readShellWords(check.text, words);
        if (accepted != check.accepted || (accepted && words != check.words)) {
            std::fprintf(stderr, "The shell word reader misreads %s\n", visible(check.text).c_str());
            std::abort();
        }
    }
}

void checkReadsBack(const std::string& shellText, const std::vector<std::string>& words,
                    const char* property)
{
    std::vector<std::string> read;
    if (!readShellWords(shellText, read))
        reportBroken(property, visible(words), "not plain words: " + visible(shellText));
    requireEqual(words, read, property);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    checkReader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> words = zeroSeparatedFields(inputText(data, size));
    for (const std::string& word : words)
        checkReadsBack(shellQuote(word), std::vector<std::string>(1, word),
                       "a quoted word reads back as exactly that one word");

    setPendingLaunch("/", words[0], std::vector<std::string>(words.begin() + 1, words.end()));
    checkReadsBack(buildCommandLine(), words, "the command line reads back as the program and its arguments");
    return 0;
}
