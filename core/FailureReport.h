// Deciding and wording the report about a failed previous program.
#ifndef VAXIL_CORE_FAILUREREPORT_H
#define VAXIL_CORE_FAILUREREPORT_H

#include <string>

#include <SDL/SDL_ttf.h>

class ColorMap;

enum ReportKind { NoReport = 0, OutputWithoutError = 1, ErrorExit = 2 };

// The file's bytes up to each zero byte of every 999-byte read; empty when unreadable.
std::string readWholeFile(const std::string& path);
std::string readStderrFile();

ReportKind decideReport(int argc, char** argv, const std::string& errorOutput);

// The notice for kind (not NoReport); viewable tells whether there is output to offer.
std::string reportNotice(ReportKind kind, bool viewable);

// Shows the notice for kind (not NoReport), waits for the user's answer and opens
// the error output on SELECT when there is some. Every button is forgotten before
// it returns, so the answer does not act again on the next screen.
void presentFailureReport(TTF_Font* font, const ColorMap& colors, ReportKind kind,
                          const std::string& errorOutput);

#endif
