// The desktop preview under test: an Xvfb server of the test's own, child processes in
// process groups of their own, and the few Xlib calls the tests make (libX11 is taken at
// run time, so the tests build without its development files).
#ifndef VAXIL_TESTS_E2E_DESKTOPWINDOW_H
#define VAXIL_TESTS_E2E_DESKTOPWINDOW_H

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDirectory.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A child process in a process group of its own, its output in a log file. Ended with its
// whole group when the object goes.
class Child {
public:
    // environment: "NAME=value" to set, "NAME" to remove.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::string& logPath)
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
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return running() ? -1 : exitStatus;
    }

    pid_t pid = -1;

private:
    bool exited = false;
    int exitStatus = -1;
};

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
        bind(setErrorHandler, "XSetErrorHandler");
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
    XErrorHandler (*setErrorHandler)(XErrorHandler);
};

// An Xauthority file with one cookie for any display (family FamilyWild).
void writeAuthority(const std::string& path, const std::string& cookie);

// An Xvfb server, reachable only through its socket in /tmp/.X11-unix and only with the
// cookie in its authority file.
class VirtualDisplay {
public:
    // Takes the first display number from 20 on that no other server holds. Xvfb's own
    // choice (-displayfd) cannot be used: without a socket in the abstract namespace
    // (-nolisten local) two servers starting at once both take display 0.
    VirtualDisplay();

    // A connection of the test's own to the server (it may take a moment to accept one),
    // or null.
    Display* connect(Xlib& x) const
    {
        Display* display = nullptr;
        setenv("XAUTHORITY", authority.c_str(), 1);
        for (int attempt = 0; attempt < 100 && !display; ++attempt) {
            display = x.openDisplay(name.c_str());
            if (!display)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        unsetenv("XAUTHORITY");
        return display;
    }

    // The environment that puts a child process on this display.
    std::vector<std::string> environment() const
    {
        return {"DISPLAY=" + name, "XAUTHORITY=" + authority};
    }

    TempDirectory scratch;  // declared before the server, so it outlives it
    std::string name;       // empty when the server did not start
    std::string authority;
    std::unique_ptr<Child> server;
};

// The top-level window of a 320x240 size that is shown, or 0.
Window shownWindow(Xlib& x, Display* display);

// The window's picture on the console's 16-bit screen format; free with SDL_FreeSurface.
SDL_Surface* windowPicture(Xlib& x, Display* display, Window window);

// What a window manager sends when the user closes the window.
void closeWindow(Xlib& x, Display* display, Window window);

#endif
