// The known name an unknown one was probably meant to be, for "did you mean" hints.
#ifndef VAXIL_TOOLS_NEARESTNAME_H
#define VAXIL_TOOLS_NEARESTNAME_H

#include <string>
#include <vector>

// Whether a and b are equal when letter case is ignored.
bool sameIgnoringCase(const std::string& a, const std::string& b);

// The known name closest to name (letters, swaps, case), or "" when none is close
// enough to be a likely typo of it.
std::string nearestName(const std::string& name, const std::vector<std::string>& known);

// ": did you mean NEAREST?", with a word on letter case when only that differs.
std::string didYouMean(const std::string& name, const std::string& nearest);

#endif
