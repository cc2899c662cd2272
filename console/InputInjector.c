/* Stands in for the console's joystick: feeds scripted button events to an SDL program.
 *
 * Loaded with LD_PRELOAD into the program under test (and, harmlessly, into every process
 * it starts). It interposes SDL_PollEvent and SDL_WaitEvent and hands out the steps of the
 * button script named by CONSOLE_BUTTONS, at most one event per drain of the queue (a run
 * of SDL_PollEvent calls ending with one that reports nothing) or per SDL_WaitEvent call.
 * The script has one section per process that starts SDL (a visit); the visit count lives in
 * CONSOLE_OUT/input.position so that it survives exec. SDL_Flip is interposed to keep the
 * frame last shown, which "shot" steps save as BMP files in CONSOLE_OUT/shots (shots left
 * at the end of a visit are taken when the program calls SDL_Quit). When a visit begins, the
 * files in /tmp/shm_vaxil are copied to CONSOLE_OUT/visit-N, as the shell finds them.
 * Script lines: "visit" (starts the next visit's section), "down B", "up B", "press B" (down,
 * then up), "idle N" (N frames without an event; a waiting program passes over them) and
 * "shot NAME"; B is a button name (UP UPLEFT LEFT DOWNLEFT DOWN DOWNRIGHT RIGHT UPRIGHT START
 * SELECT L R A B X Y VOL+ VOL- CLICK, numbered 0 to 18) or a number; "#" starts a comment.
 * A visit that asks for input beyond its section ends with status 86 and a message.
 * Real SDL functions are found with dlsym(RTLD_NEXT); libSDL itself is not linked. Without
 * CONSOLE_OUT in the environment every interposed function only calls the real one.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL/SDL.h>

/* Exit statuses that tell a test what went wrong in the stand-in rather than in the shell. */
enum { InputUsedUpStatus = 86, BadScriptStatus = 85 };

enum StepKind { StepDown, StepUp, StepIdle, StepShot };

struct Step {
    enum StepKind kind;
    int value;      /* button number, or frames for idle */
    char* text;     /* the script line, for the log; the name for shot */
};

struct Section {
    struct Step* steps;
    int count;
    int capacity;
};

struct Frame {
    void* pixels;
    int width, height, depth, pitch;
    Uint32 masks[4];
};

static int visitNumber;          /* 0 until this process begins its visit */
static struct Section section;   /* this visit's steps */
static int position;             /* index of the next step */
static int idleLeft = -1;        /* frames still to idle in the current idle step */
static int injectedThisDrain;
static struct Frame lastFrame;

static const char* const buttonNames[] = {
    "UP", "UPLEFT", "LEFT", "DOWNLEFT", "DOWN", "DOWNRIGHT", "RIGHT", "UPRIGHT", "START",
    "SELECT", "L", "R", "A", "B", "X", "Y", "VOL+", "VOL-", "CLICK"
};

static void* realFunction(const char* name)
{
    void* function = dlsym(RTLD_NEXT, name);
    if (function == NULL) {
        fprintf(stderr, "console input: %s not found\n", name);
        _exit(BadScriptStatus);
    }
    return function;
}

static int scripted(void)
{
    return getenv("CONSOLE_OUT") != NULL;
}

static char* outputPath(const char* name)
{
    const char* directory = getenv("CONSOLE_OUT");
    char* path = malloc(strlen(directory) + strlen(name) + 2);
    sprintf(path, "%s/%s", directory, name);
    return path;
}

static void logLine(const char* format, ...)
{
    char line[512];
    char* path = outputPath("input.log");
    int length;
    int fd;
    va_list arguments;
    va_start(arguments, format);
    length = vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0)
        length = 0;
    if (length > (int)sizeof line - 2)
        length = (int)sizeof line - 2;
    line[length++] = '\n';
    fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        if (write(fd, line, length) < 0) { /* the log is only an aid */ }
        close(fd);
    }
    free(path);
}

static void failScript(int lineNumber, const char* line)
{
    fprintf(stderr, "console input: line %d of the button script cannot be read: %s\n",
            lineNumber, line);
    logLine("bad script line %d: %s", lineNumber, line);
    _exit(BadScriptStatus);
}

static int buttonNumber(const char* name)
{
    char* end;
    long number;
    int i;
    for (i = 0; i < (int)(sizeof buttonNames / sizeof buttonNames[0]); ++i)
        if (strcmp(name, buttonNames[i]) == 0)
            return i;
    number = strtol(name, &end, 10);
    if (*name == '\0' || *end != '\0' || number < 0 || number > 255)
        return -1;
    return (int)number;
}

static void addStep(struct Section* into, enum StepKind kind, int value, const char* text)
{
    struct Step* step;
    if (into->count == into->capacity) {
        into->capacity = into->capacity ? 2 * into->capacity : 16;
        into->steps = realloc(into->steps, into->capacity * sizeof *into->steps);
    }
    step = &into->steps[into->count++];
    step->kind = kind;
    step->value = value;
    step->text = strdup(text);
}

/* Adds the steps of one script line (a "press" is a down step and an up step). */
static int parseStep(struct Section* into, char* line)
{
    char word[32];
    char argument[256];
    char text[300];
    int button;
    if (sscanf(line, "%31s %255s", word, argument) != 2)
        return 0;
    if (strcmp(word, "idle") == 0) {
        int frames = atoi(argument);
        if (frames <= 0)
            return 0;
        addStep(into, StepIdle, frames, line);
        return 1;
    }
    if (strcmp(word, "shot") == 0) {
        addStep(into, StepShot, 0, argument);
        return 1;
    }
    button = buttonNumber(argument);
    if (button < 0)
        return 0;
    if (strcmp(word, "down") == 0 || strcmp(word, "up") == 0) {
        addStep(into, word[0] == 'd' ? StepDown : StepUp, button, line);
        return 1;
    }
    if (strcmp(word, "press") != 0)
        return 0;
    snprintf(text, sizeof text, "down %s (press)", argument);
    addStep(into, StepDown, button, text);
    snprintf(text, sizeof text, "up %s (press)", argument);
    addStep(into, StepUp, button, text);
    return 1;
}

static char* trimmed(char* line)
{
    char* end;
    while (*line == ' ' || *line == '\t')
        ++line;
    end = line + strlen(line);
    while (end > line && (end[-1] == '\n' || end[-1] == '\r' || end[-1] == ' ' || end[-1] == '\t'))
        *--end = '\0';
    return line;
}

static void clearSection(struct Section* steps)
{
    int i;
    for (i = 0; i < steps->count; ++i)
        free(steps->steps[i].text);
    steps->count = 0;
}

/* Reads the section of this visit and checks every other line. The first "visit" line opens
 * visit 1 unless steps came before it; each later one opens the next visit. */
static void loadSection(const char* scriptPath)
{
    char buffer[1024];
    struct Section otherVisits = { NULL, 0, 0 };
    int lineNumber = 0;
    int sectionNumber = 1;
    int seenAnything = 0;
    FILE* script = scriptPath ? fopen(scriptPath, "r") : NULL;
    if (script == NULL)
        return;
    while (fgets(buffer, sizeof buffer, script) != NULL) {
        char* line = trimmed(buffer);
        ++lineNumber;
        if (*line == '\0' || *line == '#')
            continue;
        if (strncmp(line, "visit", 5) == 0 && (line[5] == '\0' || line[5] == ' ')) {
            if (seenAnything)
                ++sectionNumber;
            seenAnything = 1;
            continue;
        }
        seenAnything = 1;
        if (!parseStep(sectionNumber == visitNumber ? &section : &otherVisits, line))
            failScript(lineNumber, line);
        clearSection(&otherVisits);
    }
    free(otherVisits.steps);
    fclose(script);
}

static int readPreviousVisit(int* previousUsed, int* previousCount)
{
    int visit = 0;
    char* path = outputPath("input.position");
    FILE* file = fopen(path, "r");
    *previousUsed = *previousCount = 0;
    if (file != NULL) {
        if (fscanf(file, "visit %d step %d of %d", &visit, previousUsed, previousCount) < 1)
            visit = 0;
        fclose(file);
    }
    free(path);
    return visit;
}

static void savePosition(void)
{
    char* path = outputPath("input.position");
    FILE* file = fopen(path, "w");
    if (file != NULL) {
        fprintf(file, "visit %d step %d of %d\n", visitNumber, position, section.count);
        fclose(file);
    }
    free(path);
}

static void copyFile(const char* from, const char* to)
{
    char buffer[8192];
    ssize_t length;
    int input = open(from, O_RDONLY);
    int output = input < 0 ? -1 : open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    while (output >= 0 && (length = read(input, buffer, sizeof buffer)) > 0)
        if (write(output, buffer, length) != length)
            break;
    if (output >= 0)
        close(output);
    if (input >= 0)
        close(input);
}

/* Keeps what the shell finds in its memory file system when the visit begins. */
static void snapshotShm(void)
{
    const char* shm = "/tmp/shm_vaxil";
    char name[32];
    char* directory;
    struct dirent* entry;
    DIR* listing = opendir(shm);
    if (listing == NULL)
        return;
    snprintf(name, sizeof name, "visit-%d", visitNumber);
    directory = outputPath(name);
    mkdir(directory, 0755);
    while ((entry = readdir(listing)) != NULL) {
        char* from = malloc(strlen(shm) + strlen(entry->d_name) + 2);
        char* to = malloc(strlen(directory) + strlen(entry->d_name) + 2);
        struct stat status;
        sprintf(from, "%s/%s", shm, entry->d_name);
        sprintf(to, "%s/%s", directory, entry->d_name);
        if (lstat(from, &status) == 0 && S_ISREG(status.st_mode))
            copyFile(from, to);
        free(from);
        free(to);
    }
    closedir(listing);
    free(directory);
}

/* The process's arguments joined by blanks, as /proc/self/cmdline holds them. */
static void readCommandLine(char* line, size_t size)
{
    ssize_t length = 0;
    ssize_t i;
    int fd = open("/proc/self/cmdline", O_RDONLY);
    if (fd >= 0) {
        length = read(fd, line, size - 1);
        close(fd);
    }
    if (length < 0)
        length = 0;
    while (length > 0 && line[length - 1] == '\0')
        --length;
    for (i = 0; i < length; ++i)
        if (line[i] == '\0')
            line[i] = ' ';
    line[length] = '\0';
}

static void beginVisit(void)
{
    char commandLine[400];
    int previousUsed, previousCount;
    int previous;
    if (visitNumber != 0)
        return;
    previous = readPreviousVisit(&previousUsed, &previousCount);
    if (previous > 0 && previousUsed < previousCount)
        logLine("visit %d ended with %d step(s) unused", previous, previousCount - previousUsed);
    visitNumber = previous + 1;
    snapshotShm();
    loadSection(getenv("CONSOLE_BUTTONS"));
    readCommandLine(commandLine, sizeof commandLine);
    logLine("visit %d begins (process %d, %d steps): %s", visitNumber, (int)getpid(),
            section.count, commandLine);
    savePosition();
}

static void advance(void)
{
    ++position;
    idleLeft = -1;
    savePosition();
}

static void inputUsedUp(const char* caller)
{
    fprintf(stderr, "console input: the button script has no more steps for visit %d, "
            "but the program still asks for input (%s)\n", visitNumber, caller);
    logLine("visit %d: input used up in %s", visitNumber, caller);
    fflush(NULL);  /* keep what the program has printed so far */
    _exit(InputUsedUpStatus);
}

static void saveShot(const char* name)
{
    SDL_Surface* (*createFrom)(void*, int, int, int, int, Uint32, Uint32, Uint32, Uint32) =
        realFunction("SDL_CreateRGBSurfaceFrom");
    SDL_Surface* (*videoSurface)(void) = realFunction("SDL_GetVideoSurface");
    SDL_RWops* (*fromFile)(const char*, const char*) = realFunction("SDL_RWFromFile");
    int (*saveBmp)(SDL_Surface*, SDL_RWops*, int) = realFunction("SDL_SaveBMP_RW");
    void (*freeSurface)(SDL_Surface*) = realFunction("SDL_FreeSurface");
    char* directory = outputPath("shots");
    char* path = malloc(strlen(directory) + strlen(name) + 6);
    SDL_Surface* image;
    sprintf(path, "%s/%s.bmp", directory, name);
    mkdir(directory, 0755);
    if (lastFrame.pixels != NULL) {
        image = createFrom(lastFrame.pixels, lastFrame.width, lastFrame.height, lastFrame.depth,
                           lastFrame.pitch, lastFrame.masks[0], lastFrame.masks[1],
                           lastFrame.masks[2], lastFrame.masks[3]);
        if (image != NULL) {
            saveBmp(image, fromFile(path, "wb"), 1);
            freeSurface(image);
        }
    } else if (videoSurface() != NULL) {
        saveBmp(videoSurface(), fromFile(path, "wb"), 1);
    }
    logLine("visit %d: shot %s", visitNumber, name);
    free(path);
    free(directory);
}

static void takeShots(void)
{
    while (position < section.count && section.steps[position].kind == StepShot) {
        saveShot(section.steps[position].text);
        advance();
    }
}

static int takeEvent(SDL_Event* event, const char* caller)
{
    const struct Step* step = &section.steps[position];
    memset(event, 0, sizeof *event);
    event->type = step->kind == StepDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.which = 0;
    event->jbutton.button = (Uint8)step->value;
    event->jbutton.state = step->kind == StepDown ? SDL_PRESSED : SDL_RELEASED;
    logLine("visit %d step %d: %s (%s)", visitNumber, position + 1, step->text, caller);
    advance();
    return 1;
}

/* One frame of a polling screen: an event, an idle frame, or the end of the visit. */
static int frameStep(SDL_Event* event)
{
    struct Step* step;
    takeShots();
    if (position >= section.count)
        inputUsedUp("SDL_PollEvent");
    step = &section.steps[position];
    if (step->kind != StepIdle)
        return takeEvent(event, "poll");
    if (idleLeft < 0)
        idleLeft = step->value;
    if (--idleLeft == 0)
        advance();
    return 0;
}

int SDL_Init(Uint32 flags)
{
    int (*realInit)(Uint32) = realFunction("SDL_Init");
    if (scripted())
        beginVisit();
    return realInit(flags);
}

int SDL_PollEvent(SDL_Event* event)
{
    int (*realPoll)(SDL_Event*) = realFunction("SDL_PollEvent");
    int result;
    if (!scripted() || event == NULL)
        return realPoll(event);
    beginVisit();
    if (!injectedThisDrain) {
        injectedThisDrain = 1;
        if (frameStep(event))
            return 1;
    }
    result = realPoll(event);
    if (result == 0)
        injectedThisDrain = 0;
    return result;
}

/* A waiting screen takes the next event at once; idle steps mean nothing to it. */
int SDL_WaitEvent(SDL_Event* event)
{
    SDL_Event spare;
    if (!scripted()) {
        int (*realWait)(SDL_Event*) = realFunction("SDL_WaitEvent");
        return realWait(event);
    }
    beginVisit();
    for (;;) {
        takeShots();
        if (position >= section.count)
            inputUsedUp("SDL_WaitEvent");
        if (section.steps[position].kind != StepIdle)
            break;
        logLine("visit %d step %d: %s passed over by a wait", visitNumber, position + 1,
                section.steps[position].text);
        advance();
    }
    return takeEvent(event != NULL ? event : &spare, "wait");
}

static void rememberFrame(SDL_Surface* screen)
{
    size_t size = (size_t)screen->pitch * screen->h;
    if (lastFrame.pixels == NULL || lastFrame.pitch * lastFrame.height != (int)size) {
        free(lastFrame.pixels);
        lastFrame.pixels = malloc(size);
    }
    memcpy(lastFrame.pixels, screen->pixels, size);
    lastFrame.width = screen->w;
    lastFrame.height = screen->h;
    lastFrame.depth = screen->format->BitsPerPixel;
    lastFrame.pitch = screen->pitch;
    lastFrame.masks[0] = screen->format->Rmask;
    lastFrame.masks[1] = screen->format->Gmask;
    lastFrame.masks[2] = screen->format->Bmask;
    lastFrame.masks[3] = screen->format->Amask;
}

/* Shots still due when the program shuts SDL down show its last frame. */
void SDL_Quit(void)
{
    void (*realQuit)(void) = realFunction("SDL_Quit");
    if (visitNumber != 0)
        takeShots();
    realQuit();
}

int SDL_Flip(SDL_Surface* screen)
{
    int (*realFlip)(SDL_Surface*) = realFunction("SDL_Flip");
    int result = realFlip(screen);
    if (scripted() && screen != NULL && screen->pixels != NULL)
        rememberFrame(screen);
    return result;
}
