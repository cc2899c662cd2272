// The program's entry point.
#ifndef VAXIL_CORE_ENTRY_H
#define VAXIL_CORE_ENTRY_H

// The whole visit to the menu, from start-up to hand-over; what main returns.
int runVaxil(int argc, char** argv);

#endif
