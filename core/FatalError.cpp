// Raising the fatal error.
#include "core/FatalError.h"

void raiseFatalError(const std::string& message)
{
    throw new std::string(message);
}
