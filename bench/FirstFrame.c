/* Preloaded into the shell for the start-up benchmark: at the first frame it writes the
 * peak resident memory so far (VmHWM, in kB) to CONSOLE_OUT/first-frame and ends the
 * process, so that strace and callgrind count start-up to the first frame only. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <SDL/SDL.h>

static long peakKilobytes(void)
{
    char line[256];
    long peak = -1;
    FILE* status = fopen("/proc/self/status", "r");
    if (!status)
        return peak;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0)
            peak = atol(line + 6);
    }
    fclose(status);
    return peak;
}

int SDL_Flip(SDL_Surface* screen)
{
    int (*realFlip)(SDL_Surface*) = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    const char* out = getenv("CONSOLE_OUT");
    char path[4096];
    FILE* record;
    realFlip(screen);
    snprintf(path, sizeof path, "%s/first-frame", out ? out : ".");
    record = fopen(path, "w");
    if (record) {
        fprintf(record, "%ld\n", peakKilobytes());
        fclose(record);
    }
    _exit(0);
}
