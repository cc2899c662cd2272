// Raising the fatal error.
#include "config/FatalError.h"

void raiseFatalError(const std::string& message)
{
    throw new std::string(message);
}
