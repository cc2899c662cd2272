// Where the program file lies: found at start-up, read by the catalogue.
#ifndef VAXIL_CORE_EXECUTABLEDIRECTORY_H
#define VAXIL_CORE_EXECUTABLEDIRECTORY_H

#include <string>

// The directory holding the program file, as argv[0] tells it.
extern std::string executableDirectory;

#endif
