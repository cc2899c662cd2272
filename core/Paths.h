// Fixed paths of the console that the shell works on.
#ifndef VAXIL_CORE_PATHS_H
#define VAXIL_CORE_PATHS_H

const char tmpfsDirectory[] = "/tmp/shm_vaxil";
const char stateFilePath[] = "/tmp/shm_vaxil/state";
const char launchScriptPath[] = "/tmp/shm_vaxil/launcher.sh";
const char stdoutCapturePath[] = "/tmp/shm_vaxil/stdout.txt";
const char stderrCapturePath[] = "/tmp/shm_vaxil/stderr.txt";

const char stockMenuDirectory[] = "/usr/gp2x";
const char stockMenuPath[] = "/usr/gp2x/gp2xmenu";
const char classicShellPath[] = "/usr/gp2x/gp2xmenu_classic";

#endif
