// The list key of a scheme.txt: which list the scheme shows, and what it leaves unused.
#ifndef VAXIL_TOOLS_LISTCHECK_H
#define VAXIL_TOOLS_LISTCHECK_H

#include "tools/check/ReportWriter.h"

class Scheme;
class SchemeCatalogue;

// Whether the scheme's scheme.txt holds a list key, known value or not.
bool hasListKey(const Scheme& scheme);
// For a scheme with a list key: its kind and entries, an unknown value (with the
// nearest known one), a second list of the kind (which the shell leaves out), and the
// keys that mean nothing in a list scheme. True when the shell shows it as a list.
bool reportList(ReportWriter& report, const Scheme& scheme, SchemeCatalogue& catalogue);

#endif
