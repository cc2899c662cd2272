// The program's one exception: a heap-allocated message thrown by pointer,
// caught only by the entry point.
#ifndef VAXIL_CONFIG_FATALERROR_H
#define VAXIL_CONFIG_FATALERROR_H

#include <string>

// Throws new std::string(message). Never returns.
void raiseFatalError(const std::string& message);

#endif
