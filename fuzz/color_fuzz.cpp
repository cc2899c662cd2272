// Fuzz target: a colour text reads as its four "%2x" groups, channel by channel.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "config/ColorMap.h"

namespace {

// The groups read one at a time; a group that cannot be read ends the reading
// and leaves it and the later channels 0. Each channel keeps its group's low byte.
Uint32 groupByGroupColor(const std::string& text)
{
    unsigned int channels[4] = { 0, 0, 0, 0 };
    const char* cursor = text.c_str();
    for (int channel = 0; channel < 4; ++channel) {
        int used = 0;
        if (std::sscanf(cursor, "%2x%n", &channels[channel], &used) != 1) {
            channels[channel] = 0;
            break;
        }
        cursor += used;
    }
    Uint32 color = 0;
    for (int channel = 0; channel < 4; ++channel)
        color = color << 8 | (channels[channel] & 0xFF);
    return color;
}

bool startsWithHexDigits(const std::string& text, std::size_t count)
{
    if (text.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// What no "%x" conversion can start from: not white space, a sign or a digit.
bool startsUnreadable(const std::string& text)
{
    const unsigned char first = text.empty() ? 0 : text[0];
    return first != '+' && first != '-' && !std::isspace(first) && !std::isxdigit(first);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = inputText(data, size);
    const Uint32 color = parseColor(text);
    requireEqual(groupByGroupColor(text), color, "the colour is the four groups read one by one");
    if (startsWithHexDigits(text, 8)) {
        const Uint32 digits = std::strtoul(text.substr(0, 8).c_str(), 0, 16);
        requireEqual(digits, color, "eight leading hexadecimal digits are the colour RRGGBBAA");
    }
    if (startsUnreadable(text))
        requireEqual(0u, color, "a text that starts with no number is colour 0");
    return 0;
}
