// The lines of a scheme-check report and its count of problems.
#ifndef VAXIL_TOOLS_REPORTWRITER_H
#define VAXIL_TOOLS_REPORTWRITER_H

#include <sstream>
#include <string>

#include <SDL/SDL.h>

class ReportWriter {
public:
    void heading(const std::string& text) { out << text << "\n"; }
    void line(const std::string& text) { out << "  " << text << "\n"; }
    void problem(const std::string& text)
    {
        line(text);
        ++problems;
    }

    std::ostringstream out;
    int problems = 0;
};

// "\"text\"".
inline std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Eight hexadecimal digits, as colors.txt writes a colour.
std::string colourText(Uint32 colour);

#endif
