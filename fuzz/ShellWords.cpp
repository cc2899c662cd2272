// A strict reader of POSIX shell text as the plain words of one simple command.
#include "ShellWords.h"

#include <cstring>

namespace {

// Splits shell text into unquoted words, refusing whatever a shell would treat as more than that.
// WordReader moves one index over the text: readAll skips blanks, and readWord gathers a word,
// handing each quote or backslash to its own reader. A reader that succeeds leaves the index just
// past what it consumed. The first refusal ends the reading, and the words gathered before it stay
// in the list.
bool isOneOf(char byte, const char* set)
{
    // strchr also finds the set's terminating zero, so without the first test a zero byte would
    // belong to every set.
    return byte != '\0' && std::strchr(set, byte) != 0;
}

// Bytes that, unquoted, make the text more than plain words.
const char unquotedSpecials[] = "|&;<>()\n$`*?[]{}!^";

const char* const reservedWords[] = { "if", "then", "else", "elif", "fi", "do", "done",
                                      "case", "esac", "while", "until", "for", "in" };

bool isReservedWord(const std::string& word)
{
    for (std::size_t i = 0; i < sizeof reservedWords / sizeof reservedWords[0]; ++i) {
        if (word == reservedWords[i])
            return true;
    }
    return false;
}

class WordReader {
public:
    explicit WordReader(const std::string& text) : text(text), at(0) {}

    bool readAll(std::vector<std::string>& words)
    {
        for (;;) {
            while (at < text.size() && isOneOf(text[at], " \t"))
                ++at;
            // Empty or blank text succeeds with no words.
            if (at == text.size())
                return true;
            std::string word;
            bool quoted = false;
            if (!readWord(word, quoted, words.empty()))
                return false;
            // Quoting any part of the word takes away its reserved meaning: if x is refused, while
            // 'if' x gives "if" and "x".
            if (words.empty() && !quoted && isReservedWord(word))
                return false;
            words.push_back(word);
        }
    }

private:
    bool readWord(std::string& word, bool& quoted, bool commandPosition)
    {
        // These two count only at the start of a word: #a is refused, a#b is plain text.
        if (text[at] == '#' || text[at] == '~')
            return false;
        // Blanks inside quotes are consumed by the quote readers, so a' 'b stays one word.
        while (at < text.size() && !isOneOf(text[at], " \t")) {
            const char byte = text[at];
            bool good = true;
            if (byte == '\'')
                good = readSingleQuoted(word);
            else if (byte == '"')
                good = readDoubleQuoted(word);
            else if (byte == '\\')
                good = readEscaped(word);
            else if (byte == '\0' || isOneOf(byte, unquotedSpecials) || (byte == '=' && commandPosition))
                good = false;
            else
                word += text[at++];
            quoted = quoted || byte == '\'' || byte == '"' || byte == '\\';
            if (!good)
                return false;
        }
        return true;
    }

    bool readSingleQuoted(std::string& word)
    {
        const std::size_t close = text.find('\'', at + 1);
        // When there is no zero byte the second find gives npos, which is never below close.
        if (close == std::string::npos || text.find('\0', at) < close)
            return false;
        word += text.substr(at + 1, close - at - 1);
        at = close + 1;
        return true;
    }

    // Inside double quotes a backslash escapes only $ ` " \ and a line feed.
    bool readDoubleQuoted(std::string& word)
    {
        for (++at; at < text.size(); ++at) {
            const char byte = text[at];
            if (byte == '"') {
                ++at;
                return true;
            }
            if (byte == '$' || byte == '`' || byte == '\0')
                return false;
            // Before any other byte the backslash itself is kept: "a\$b" gives a$b, but "a\b"
            // keeps all three characters.
            if (byte == '\\' && at + 1 < text.size() && isOneOf(text[at + 1], "$`\"\\\n")) {
                if (text[at + 1] == '\n')
                    return false;
                // Steps onto the escaped byte, and the loop's own increment then passes it, so an
                // escaped quote does not close the string.
                word += text[++at];
            } else {
                word += byte;
            }
        }
        return false;
    }

    bool readEscaped(std::string& word)
    {
        if (at + 1 >= text.size() || text[at + 1] == '\n' || text[at + 1] == '\0')
            return false;
        word += text[at + 1];
        at += 2;
        return true;
    }

    // A reference, so the caller's text must outlive the reader.
    const std::string& text;
    std::size_t at;
};

}

bool readShellWords(const std::string& text, std::vector<std::string>& words)
{
    // Must come before reading: an empty list is how readAll recognises the command position.
    words.clear();
    WordReader reader(text);
    return reader.readAll(words);
}
