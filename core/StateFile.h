// The state file that carries the user's place from one visit to the next.
#ifndef VAXIL_CORE_STATEFILE_H
#define VAXIL_CORE_STATEFILE_H

#include <string>

void writeStateFile(const std::string& path, const std::string& schemeName, int index);
void readStateFile(const std::string& path, std::string& schemeName, int& index);

#endif
