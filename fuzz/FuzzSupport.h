// What every fuzz target shares: the input as text, its fields, and the
// report of a broken property (which aborts, so libFuzzer keeps the input).
#ifndef VAXIL_FUZZ_FUZZSUPPORT_H
#define VAXIL_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string inputText(const std::uint8_t* data, std::size_t size);

// The text cut at every zero byte: "a\0\0b" gives "a", "" and "b"; "" gives one "".
std::vector<std::string> zeroSeparatedFields(const std::string& text);

// The bytes in C notation, every byte outside printable ASCII as \xNN.
std::string visible(const std::string& bytes);
std::string visible(const std::vector<std::string>& list);
std::string visible(unsigned int value);
std::string visible(int value);

// Prints the property, the expected and the actual value, and aborts.
[[noreturn]] void reportBroken(const char* property, const std::string& expected,
                               const std::string& actual);

inline void requireProperty(bool holds, const char* property)
{
    if (!holds)
        reportBroken(property, "true", "false");
}

template <class Value>
void requireEqual(const Value& expected, const Value& actual, const char* property)
{
    if (!(expected == actual))
        reportBroken(property, visible(expected), visible(actual));
}

// Sends the product's progress lines to /dev/null: they would drown libFuzzer's.
void silenceStandardOutput();

#endif
