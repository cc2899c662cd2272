// The program's version text, drawn by the main menu and written into the launch script.
#ifndef VAXIL_CONFIG_VERSION_H
#define VAXIL_CONFIG_VERSION_H

const char vaxilVersion[] = "v0.2.1";

#endif
