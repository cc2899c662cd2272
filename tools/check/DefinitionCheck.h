// The keys of a scheme.txt that the shell does not read.
#ifndef VAXIL_TOOLS_DEFINITIONCHECK_H
#define VAXIL_TOOLS_DEFINITIONCHECK_H

#include "tools/check/ReportWriter.h"

class StringMap;

// One problem per unknown key, with the known key it was probably meant to be and
// what the shell does while that key is missing.
void reportUnknownSchemeKeys(ReportWriter& report, const StringMap& definition);

#endif
