// Kills the test binary if a call meant to return at once blocks instead.
#ifndef VAXIL_TESTS_CONFIG_BLOCKINGGUARD_H
#define VAXIL_TESTS_CONFIG_BLOCKINGGUARD_H

#include <unistd.h>

class BlockingGuard {
public:
    explicit BlockingGuard(unsigned int seconds) { alarm(seconds); }
    ~BlockingGuard() { alarm(0); }
};

#endif
