// Commands run on a FAT card mounted through the kernel's own vfat driver, in the
// user-mode Linux stand-in (console/vfat-card).
#ifndef VAXIL_TESTS_VFATCARD_H
#define VAXIL_TESTS_VFATCARD_H

#include <string>

#include "support/CommandRun.h"

// Why the stand-in cannot run here, or "" when it can; asked once per process.
const std::string& vfatCardUnavailable();

// The shell command line run on a fresh card at /mnt/sd, mounted with the options
// ("" for the kernel's defaults); its output and errors together, and its status.
// stand-in lists further options of console/vfat-card, already quoted.
CommandRun runOnVfatCard(const std::string& mountOptions, const std::string& command,
                         const std::string& standIn = "");
// The program on the card (/mnt/sd/...) started as the console starts one: by /bin/sh, in
// the program's own directory; otherwise as runOnVfatCard.
CommandRun startFromVfatCard(const std::string& mountOptions, const std::string& program,
                             const std::string& standIn);

#endif
