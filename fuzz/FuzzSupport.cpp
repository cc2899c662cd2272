// What every fuzz target shares.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

// Turns raw fuzz input into strings and fields, and turns values back into printable text for a
// failure report. The visible overloads produce the text that reportBroken prints before it
// aborts. That report goes to stderr, so it still appears after silenceStandardOutput has
// redirected stdout.
std::string inputText(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> zeroSeparatedFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t zero = text.find('\0', start);
        // For the last field zero is npos, and the huge count makes substr take the rest. After a
        // closing zero byte start equals the size, which substr accepts, so "a\0" gives "a" and
        // "".
        fields.push_back(text.substr(start, zero - start));
        if (zero == std::string::npos)
            return fields;
        start = zero + 1;
    }
}

std::string visible(const std::string& bytes)
{
    std::string shown = "\"";
    // Unsigned, so that 0xFF prints as \xFF and not sign-extended to eight digits.
    for (unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown + "\"";
}

std::string visible(const std::vector<std::string>& list)
{
    std::string shown = "{";
    for (std::size_t i = 0; i < list.size(); ++i)
        shown += (i ? ", " : "") + visible(list[i]);
    return shown + "}";
}

std::string visible(unsigned int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string visible(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void reportBroken(const char* property, const std::string& expected, const std::string& actual)
{
    std::fprintf(stderr, "\nProperty broken: %s\n  expected: %s\n  actual:   %s\n", property,
                 expected.c_str(), actual.c_str());
    std::abort();
}

void silenceStandardOutput()
{
    if (!std::freopen("/dev/null", "w", stdout))
        std::perror("/dev/null");
}
