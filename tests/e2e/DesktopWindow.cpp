// The desktop preview's test helpers: Xauthority, window lookup, pictures, closing.
#include "tests/e2e/DesktopWindow.h"

// Gives the desktop tests an X server of their own and lets them look at and close a window on it.
// The VirtualDisplay constructor writes the cookie file first, because Xvfb is started with it,
// then tries display numbers until a server it started holds one. The window helpers work on a
// connection made later through Xlib: shownWindow finds the window, windowPicture copies its
// pixels to a 16-bit surface, and closeWindow asks its owner to end.
void writeAuthority(const std::string& path, const std::string& cookie)
{
    // Each field is preceded by its length in two bytes, high byte first: the 18 characters of
    // MIT-MAGIC-COOKIE-1 get 00 12.
    auto field = [](const std::string& bytes) {
        return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
    };
    writeFile(path, std::string("\xff\xff", 2) + field("") + field("") + field("MIT-MAGIC-COOKIE-1") +
                        field(cookie), 0600);
}

namespace {

// True once the server of that process holds the display: its lock file names the process
// and its socket is there. False when the process has ended (another server held the lock)
// or after ten seconds.
bool serverHolds(Child& server, int number)
{
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int attempt = 0; attempt < 200 && server.running(); ++attempt) {
        // The lock file holds the process number as text, and atoi skips its leading blanks.
        // Comparing it with our child matters because another server can take the number after the
        // constructor's check.
        if (std::atoi(readFile(lock).c_str()) == server.pid && access(socket.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

VirtualDisplay::VirtualDisplay()
{
    authority = scratch.file("Xauthority");
    writeAuthority(authority, std::string("vaxil-demo-test!", 16));
    for (int number = 20; number < 100 && name.empty(); ++number) {
        if (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
            continue;
        const std::string candidate = ":" + std::to_string(number);
        // Replacing the pointer also ends the server of a failed attempt. If no number works, name
        // stays empty, which is how callers recognise failure.
        server.reset(new Child({"/usr/bin/Xvfb", candidate, "-nolisten", "tcp", "-nolisten", "local", "-auth",
                                authority, "-screen", "0", "640x480x24"},
                               {}, scratch.file("xvfb.log")));
        if (serverHolds(*server, number))
            name = candidate;
    }
}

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

static int shiftOf(unsigned long mask)
{
    // The zero test keeps an empty mask from looping forever. A mask of 0x00FF00 gives 8.
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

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
            // Each channel is moved down to bit 0 before SDL packs it. With 8-bit channels,
            // 0xFF8040 becomes 255, 128 and 64, stored as 31, 32 and 8, or 0xFC08.
            row[xPosition] = static_cast<Uint16>(SDL_MapRGB(
                picture->format, (pixel & image->red_mask) >> shiftOf(image->red_mask),
                (pixel & image->green_mask) >> shiftOf(image->green_mask),
                (pixel & image->blue_mask) >> shiftOf(image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return picture;
}

void closeWindow(Xlib& x, Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.internAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This is a request, not a forced close: the window stays until the program that owns it
    // reacts.
    event.xclient.data.l[0] = static_cast<long>(x.internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    x.sendEvent(display, window, False, NoEventMask, &event);
    x.sync(display, False);
}
