// shellQuote against the real /bin/sh: thousands of generated words, each read
// back by the shell as exactly one argument equal to the word.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "core/Launch.h"
#include "support/TempDirectory.h"

namespace {

// Words made half of what the shell treats specially and half of any byte but zero.
std::vector<std::string> generatedWords(std::size_t count)
{
    static const char specials[] = " \t\n'\"\\$`;|&<>()*?[]{}#~=!%^-";
    std::mt19937 random(20240601);
    std::vector<std::string> words = { "", "'", "''", "\\", "-n", "--", "$(id)", "a b", "\xff\x81\x88" };
    while (words.size() < count) {
        std::string word;
        const unsigned int length = random() % 24;
        for (unsigned int i = 0; i < length; ++i) {
            if (random() % 2)
                word += specials[random() % (sizeof specials - 1)];
            else
                word += static_cast<char>(1 + random() % 255);
        }
        words.push_back(word);
    }
    return words;
}

// One printf per batch of words, each word printed back ended by a zero byte.
std::string printingScript(const std::vector<std::string>& words)
{
    const std::size_t batch = 40;
    std::string script;
    for (std::size_t first = 0; first < words.size(); first += batch) {
        script += "printf '%s\\0'";
        for (std::size_t i = first; i < words.size() && i < first + batch; ++i)
            script += " " + shellQuote(words[i]);
        script += "\n";
    }
    return script;
}

// What /bin/sh prints running the script, and its exit status.
std::string runShell(const std::string& scriptPath, int& status)
{
    std::FILE* output = popen(("/bin/sh " + scriptPath).c_str(), "r");
    if (!output)
        return std::string();
    std::string printed;
    char block[4096];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, output)) > 0)
        printed.append(block, count);
    const int waitStatus = pclose(output);
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return printed;
}

std::vector<std::string> zeroEndedWords(const std::string& printed)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t end; (end = printed.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(printed.substr(start, end - start));
    return words;
}

}

TEST(ShellQuoteSh, EveryGeneratedWordComesBackUnchangedAsOneArgument)
{
    const std::vector<std::string> words = generatedWords(4000);
    TempDirectory directory;
    const std::string scriptPath = directory.write("words.sh", printingScript(words));

    int status = -1;
    const std::vector<std::string> read = zeroEndedWords(runShell(scriptPath, status));

    EXPECT_EQ(0, status);
    ASSERT_EQ(words.size(), read.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < words.size() && mismatches < 10; ++i) {
        if (read[i] != words[i]) {
            ++mismatches;
            ADD_FAILURE() << "word " << i << " quoted as " << shellQuote(words[i]) << " came back as "
                          << read[i];
        }
    }
}
