// `make demo` as a newcomer meets it: without a display, the scripted tour and its
// screenshots; with one (an Xvfb server here), a 320x240 window that the keyboard drives
// and that ends when it is closed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/Scenario.h"
#include "tests/support/ScreenFixture.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const demoScript = VAXIL_SOURCE_DIR "/console/demo";
const std::vector<std::string> screens = {"main-menu", "system-menu", "file-browser",
                                          "browser-menu", "failure-notice", "text-view"};

std::string freshDirectory(const std::string& name)
{
    std::string directory = std::string(VAXIL_BINARY_DIR) + "/demo-tests/" + name;
    fs::remove_all(directory);
    fs::create_directories(directory);
    return directory;
}

// A child process in a process group of its own, its output in a log file. Ended with its
// whole group when the object goes.
class Child {
public:
    // environment: "NAME=value" to set, "NAME" to remove. extraFd, when not -1, becomes fd 3.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::string& logPath, int extraFd = -1)
    {
        pid = fork();
        if (pid != 0)
            return;
        setpgid(0, 0);
        for (const std::string& setting : environment) {
            std::string::size_type equals = setting.find('=');
            if (equals == std::string::npos)
                unsetenv(setting.c_str());
            else
                setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        if (extraFd != -1)
            dup2(extraFd, 3);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    // Asked to end first, so an X server removes its socket and lock file.
    ~Child()
    {
        if (!running())
            return;
        kill(-pid, SIGTERM);
        if (waitForExit(std::chrono::seconds(5)) == -1) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool running()
    {
        if (exited || pid <= 0)
            return false;
        int status;
        if (waitpid(pid, &status, WNOHANG) != pid)
            return true;
        exited = true;
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }

    // The exit status, or -1 when the child is still running after the timeout.
    int waitForExit(std::chrono::seconds timeout)
    {
        Clock::time_point end = Clock::now() + timeout;
        while (running() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return running() ? -1 : exitStatus;
    }

    pid_t pid = -1;

private:
    bool exited = false;
    int exitStatus = -1;
};

int runDemo(const std::vector<std::string>& options, const std::vector<std::string>& environment,
            const std::string& logPath)
{
    std::vector<std::string> arguments = {"/bin/bash", demoScript};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(VAXIL_BINARY_DIR);
    Child demo(arguments, environment, logPath);
    return demo.waitForExit(std::chrono::seconds(120));
}

bool isPng320x240(const std::string& path)
{
    std::string data = readFile(path);
    auto bigEndian = [&](size_t at) {
        return static_cast<unsigned char>(data[at]) << 24 | static_cast<unsigned char>(data[at + 1]) << 16 |
               static_cast<unsigned char>(data[at + 2]) << 8 | static_cast<unsigned char>(data[at + 3]);
    };
    return data.size() > 24 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           data.compare(12, 4, "IHDR") == 0 && bigEndian(16) == 320 && bigEndian(20) == 240;
}

// Fails the calling test when the shell's error output holds a sanitizer report.
void expectNoSanitizerReport(const std::string& demoOut)
{
    std::string errors = readFile(demoOut + "/console/stderr");
    for (const char* report : {"Sanitizer", "runtime error:"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

// The image loads that ended without an image to draw: the shared directory's (the last
// resort) and the menu icons (which have no fallback).
std::vector<std::string> imagesMissingForGood(const std::string& shellOutput)
{
    std::vector<std::string> missing;
    std::istringstream lines(shellOutput);
    std::string line;
    while (std::getline(lines, line)) {
        bool notFound = line.rfind("Loading image ", 0) == 0 &&
                        line.find("... not found.") != std::string::npos;
        if (notFound && (line.find("/vaxilschemes/_/") != std::string::npos ||
                         line.find("/menuicon.png") != std::string::npos))
            missing.push_back(line);
    }
    return missing;
}

}  // namespace

TEST(Demo, HeadlessTourShowsEveryScreenDrawnWithTheShippedImages)
{
    REQUIRE_CONSOLE_STAND_IN();
    std::string out = freshDirectory("headless");

    int status = runDemo({"--out", out}, {"DISPLAY"}, out + ".log");

    std::string said = readFile(out + ".log");
    ASSERT_EQ(status, 0) << said;
    for (const std::string& screen : screens) {
        std::string png = out + "/screenshots/" + screen + ".png";
        EXPECT_TRUE(isPng320x240(png)) << png;
        EXPECT_NE(said.find("  " + png + "\n"), std::string::npos) << said;
    }
    std::string shellOutput = readFile(out + "/console/stdout");
    EXPECT_EQ(imagesMissingForGood(shellOutput), std::vector<std::string>{});
    for (const char* scheme : {"games", "music", "videos"})
        EXPECT_NE(shellOutput.find(std::string("vaxilschemes/") + scheme + "/menuicon.png... ok.\n"),
                  std::string::npos) << scheme << " is not in the main menu";
    EXPECT_NE(said.find("Cave Quest: giving up (exit status 3)\n"), std::string::npos) << said;
    expectNoSanitizerReport(out);
}

namespace {

// The few Xlib functions the test needs, taken from libX11 at run time.
struct Xlib {
    Xlib()
    {
        library = dlopen("libX11.so.6", RTLD_NOW);
        if (!library)
            return;
        bind(openDisplay, "XOpenDisplay");
        bind(closeDisplay, "XCloseDisplay");
        bind(queryTree, "XQueryTree");
        bind(free, "XFree");
        bind(getWindowAttributes, "XGetWindowAttributes");
        bind(getImage, "XGetImage");
        bind(internAtom, "XInternAtom");
        bind(sendEvent, "XSendEvent");
        bind(sync, "XSync");
        bind(keysymToKeycode, "XKeysymToKeycode");
    }

    template <typename Function>
    void bind(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
        complete = complete && function;
    }

    void* library = nullptr;
    bool complete = true;
    Display* (*openDisplay)(const char*);
    int (*closeDisplay)(Display*);
    Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*);
    int (*free)(void*);
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*);
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int);
    Atom (*internAtom)(Display*, const char*, Bool);
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*);
    int (*sync)(Display*, Bool);
    KeyCode (*keysymToKeycode)(Display*, KeySym);
};

// An Xauthority file with one cookie for any display (family FamilyWild).
void writeAuthority(const std::string& path, const std::string& cookie)
{
    auto field = [](const std::string& bytes) {
        return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
    };
    writeFile(path, std::string("\xff\xff", 2) + field("") + field("") + field("MIT-MAGIC-COOKIE-1") +
                        field(cookie), 0600);
}

// An Xvfb server on a display number it picks itself, reachable only through its socket in
// /tmp/.X11-unix and only with the cookie in its authority file.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        authority = scratch.file("Xauthority");
        writeAuthority(authority, std::string("vaxil-demo-test!", 16));
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        server.reset(new Child({"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-nolisten",
                                "local", "-auth", authority, "-screen", "0", "640x480x24"},
                               {}, scratch.file("xvfb.log"), pipeEnds[1]));
        close(pipeEnds[1]);
        char number[16] = {};
        ssize_t length = read(pipeEnds[0], number, sizeof number - 1);
        close(pipeEnds[0]);
        if (length > 0)
            name = ":" + std::string(number, number + length - (number[length - 1] == '\n'));
    }

    TempDirectory scratch;  // declared before the server, so it outlives it
    std::string name;       // empty when the server did not start
    std::string authority;
    std::unique_ptr<Child> server;
};

// The top-level window of a 320x240 size that is shown, or 0.
Window shownWindow(Xlib& x, Display* display)
{
    Window root, parent, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (!x.queryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (x.getWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width == 320 && attributes.height == 240)
            found = children[i];
    }
    if (children)
        x.free(children);
    return found;
}

int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The window's picture on the console's 16-bit screen format; free with SDL_FreeSurface.
SDL_Surface* windowPicture(Xlib& x, Display* display, Window window)
{
    XImage* image = x.getImage(display, window, 0, 0, 320, 240, AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    for (int y = 0; y < 240; ++y) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int xPosition = 0; xPosition < 320; ++xPosition) {
            unsigned long pixel = XGetPixel(image, xPosition, y);
            row[xPosition] = static_cast<Uint16>(SDL_MapRGB(
                picture->format, (pixel & image->red_mask) >> shiftOf(image->red_mask),
                (pixel & image->green_mask) >> shiftOf(image->green_mask),
                (pixel & image->blue_mask) >> shiftOf(image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return picture;
}

// A screenshot of the headless tour in the same 16-bit format.
SDL_Surface* tourPicture(const std::string& path)
{
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded)
        return nullptr;
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* converted = SDL_ConvertSurface(loaded, model->format, SDL_SWSURFACE);
    SDL_FreeSurface(model);
    SDL_FreeSurface(loaded);
    return converted;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < 240; ++y)
        if (memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                   static_cast<Uint8*>(b->pixels) + y * b->pitch, 320 * 2) != 0)
            return false;
    return true;
}

// Waits until the window shows the picture; then (or at the timeout) compares them, writing
// both images on a mismatch.
::testing::AssertionResult windowShows(Xlib& x, Display* display, Window window,
                                       SDL_Surface* expected, const std::string& name)
{
    if (!expected)
        return ::testing::AssertionFailure() << "no tour screenshot of the " << name;
    Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    SDL_Surface* shown = windowPicture(x, display, window);
    while (shown && !samePixels(shown, expected) && Clock::now() < end) {
        SDL_FreeSurface(shown);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = windowPicture(x, display, window);
    }
    if (!shown)
        return ::testing::AssertionFailure() << "the window's picture cannot be read";
    ::testing::AssertionResult result = imagesMatch(shown, expected, "demo-window-" + name);
    SDL_FreeSurface(shown);
    return result;
}

void pressKey(Xlib& x, Display* display, Window window, KeySym key)
{
    for (int type : {KeyPress, KeyRelease}) {
        XEvent event = {};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = x.keysymToKeycode(display, key);
        event.xkey.same_screen = True;
        x.sendEvent(display, window, False, NoEventMask, &event);
        x.sync(display, False);
    }
}

// What a window manager sends when the user closes the window.
void closeWindow(Xlib& x, Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.internAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x.internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    x.sendEvent(display, window, False, NoEventMask, &event);
    x.sync(display, False);
}

}  // namespace

// The window shows the same frames as the headless tour: the main menu, and the system menu
// once Enter (START) is pressed. Closing it ends the demo.
TEST(Demo, WindowOnADisplayIsDrivenByTheKeyboardAndEndsWhenClosed)
{
    REQUIRE_CONSOLE_STAND_IN();
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is missing (Debian package xvfb)";
    Xlib x;
    ASSERT_TRUE(x.library && x.complete) << "libX11.so.6 cannot be used";
    std::string tour = freshDirectory("window-reference");
    ASSERT_EQ(runDemo({"--headless", "--out", tour}, {"DISPLAY"}, tour + ".log"), 0) << readFile(tour + ".log");
    VirtualDisplay screen;
    ASSERT_FALSE(screen.name.empty()) << readFile(screen.scratch.file("xvfb.log"));
    Display* display = nullptr;
    setenv("XAUTHORITY", screen.authority.c_str(), 1);
    for (int attempt = 0; attempt < 100 && !display; ++attempt) {
        display = x.openDisplay(screen.name.c_str());
        if (!display)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    unsetenv("XAUTHORITY");
    ASSERT_NE(display, nullptr) << "cannot reach Xvfb on " << screen.name;

    std::string out = freshDirectory("window");
    Child demo({"/bin/bash", demoScript, "--out", out, VAXIL_BINARY_DIR},
               {"DISPLAY=" + screen.name, "XAUTHORITY=" + screen.authority}, out + ".log");
    Window window = 0;
    for (Clock::time_point end = Clock::now() + std::chrono::seconds(30);
         !window && demo.running() && Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        window = shownWindow(x, display);
    ASSERT_NE(window, 0u) << "no 320x240 window appeared:\n" << readFile(out + ".log");

    SDL_Surface* mainMenu = tourPicture(tour + "/console/shots/main-menu.bmp");
    SDL_Surface* systemMenu = tourPicture(tour + "/console/shots/system-menu.bmp");
    EXPECT_TRUE(windowShows(x, display, window, mainMenu, "main-menu"));
    pressKey(x, display, window, XK_Return);
    EXPECT_TRUE(windowShows(x, display, window, systemMenu, "system-menu"));
    SDL_FreeSurface(mainMenu);
    SDL_FreeSurface(systemMenu);

    closeWindow(x, display, window);
    EXPECT_EQ(demo.waitForExit(std::chrono::seconds(20)), 0) << readFile(out + ".log");
    EXPECT_NE(readFile(out + ".log").find("The window was closed: the preview ends here.\n"),
              std::string::npos) << readFile(out + ".log");
    expectNoSanitizerReport(out);
    x.closeDisplay(display);
}
