// The colour part of a scheme-check report.
#ifndef VAXIL_TOOLS_COLORCHECK_H
#define VAXIL_TOOLS_COLORCHECK_H

#include <string>

#include "tools/check/ReportWriter.h"

class ColorMap;
class Scheme;

// The shared table: every key set, unset or not working, and keys the shell does not
// read; shared is the table read from "_"'s colors.txt.
void reportSharedColors(ReportWriter& report, const ColorMap& shared);

// Where each colour of the scheme's file browser comes from (its own colors.txt,
// the shared table or the built-in fallback), and own values that do not work.
void reportSchemeColors(ReportWriter& report, Scheme& scheme);

#endif
