// What a scheme.txt says that the shell reads otherwise than its author meant.
#ifndef VAXIL_TOOLS_DEFINITIONCHECK_H
#define VAXIL_TOOLS_DEFINITIONCHECK_H

#include <string>

#include "tools/check/ReportWriter.h"

class StringMap;

// The scheme.txt at path, read by the shell into definition: a byte-order mark before
// its first line, keys the shell does not read (with the key that was probably meant
// and what the shell does while that key is missing), and keys given more than once.
void reportSchemeDefinition(ReportWriter& report, const std::string& path, const StringMap& definition);

#endif
