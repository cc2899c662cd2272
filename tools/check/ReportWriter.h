// The lines of a scheme-check report and its count of problems.
#ifndef VAXIL_TOOLS_REPORTWRITER_H
#define VAXIL_TOOLS_REPORTWRITER_H

#include <sstream>
#include <string>

#include <SDL/SDL.h>

// Every counted problem is one line that starts with "problem:", so the count at
// the end is the number of such lines; advice that is not a mistake is a "hint:".
class ReportWriter {
public:
    void heading(const std::string& text) { out << text << "\n"; }
    void line(const std::string& text) { out << "  " << text << "\n"; }
    void problem(const std::string& text)
    {
        line("problem: " + text);
        ++problems;
    }
    void hint(const std::string& text) { line("hint: " + text); }
    int problemCount() const { return problems; }

    std::ostringstream out;

private:
    int problems = 0;
};

// "\"text\"".
inline std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Eight hexadecimal digits, as colors.txt writes a colour.
std::string colorText(Uint32 color);

#endif
