// Installing the shell as the console's default menu, and undoing it.
#ifndef VAXIL_CORE_SYSTEMSHELL_H
#define VAXIL_CORE_SYSTEMSHELL_H

bool classicShellPresent();
bool switchToClassicShell();
bool restoreClassicShell();
bool installAsDefaultShell();

#endif
