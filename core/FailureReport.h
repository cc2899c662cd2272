// Deciding and wording the report about a failed previous program.
#ifndef VAXIL_CORE_FAILUREREPORT_H
#define VAXIL_CORE_FAILUREREPORT_H

#include <string>

enum ReportKind { NoReport = 0, OutputWithoutError = 1, ErrorExit = 2 };

// The file's bytes up to each zero byte of every 999-byte read; empty when unreadable.
std::string readWholeFile(const std::string& path);
std::string readStderrFile();

ReportKind decideReport(int argc, char** argv, const std::string& errorOutput);

#endif
