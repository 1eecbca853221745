/*
 * Acts as the user of one X window: synthetic pointer, button and key events go in, and pixels
 * come back as 0xRRGGBB. Connecting opens the display the other methods use, and attaching then
 * records the window, its size and its place on the screen, so both must succeed, in that order,
 * before input or capture. Input requests are queued on the connection, and sync waits until the
 * server has processed them.
 */
#include "window/WindowDriver.hpp"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace windowtest {

namespace {
Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

// The process id a window says it belongs to, or -1.
long pidOf(Display* d, Window w) {
    // True looks the atom up without creating it; None means no client has named the property on
    // this server, so no window can carry it.
    Atom netWmPid = XInternAtom(d, "_NET_WM_PID", True);
    if (netWmPid == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib hands back format 32 items as C longs, even where a long has 64 bits, hence the read
    // through unsigned long.
    if (XGetWindowProperty(d, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// The position of a channel mask's lowest bit and its width, to read any visual's pixels.
void maskShape(unsigned long mask, int& shift, int& bits) {
    // A mask of 0xF800 gives shift 11 and bits 5. An empty mask leaves both at 0.
    shift = 0;
    bits = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
}
}  // namespace

WindowDriver::~WindowDriver() {
    if (mDisplay) XCloseDisplay(dpy(mDisplay));
}

bool WindowDriver::connect(const std::string& display, std::string& why) {
    mDisplay = XOpenDisplay(display.c_str());
    if (!mDisplay) {
        why = "cannot connect to the X display " + display;
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy(mDisplay), &event, &error, &major, &minor)) {
        why = "the X server " + display + " has no input test extension";
        return false;
    }
    return true;
}

bool WindowDriver::attach(pid_t pid, std::string& why) {
    Display* d = dpy(mDisplay);
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    mWindow = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &count)) {
        // Looks at direct children of the root and stops at the first match. Unviewable windows
        // are passed over, since the server refuses them the focus.
        for (unsigned i = 0; i < count && !mWindow; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                pidOf(d, children[i]) == pid)
                mWindow = children[i];
        }
        if (children) XFree(children);
    }
    if (!mWindow) {
        why = "no mapped window of process " + std::to_string(pid);
        return false;
    }
    // Size and position are read once here and used by moveTo and capture, so a window that moves
    // or resizes must be attached again.
    XWindowAttributes a;
    XGetWindowAttributes(d, mWindow, &a);
    mWidth = a.width;
    mHeight = a.height;
    Window child = 0;
    XTranslateCoordinates(d, mWindow, root, 0, 0, &mLeft, &mTop, &child);
    // No window manager runs on the test's server: the test gives the focus, as one would.
    XSetInputFocus(d, mWindow, RevertToParent, CurrentTime);
    sync();
    return true;
}

void WindowDriver::moveTo(int x, int y) {
    XTestFakeMotionEvent(dpy(mDisplay), DefaultScreen(dpy(mDisplay)), mLeft + x, mTop + y, CurrentTime);
}

void WindowDriver::press() {
    XTestFakeButtonEvent(dpy(mDisplay), 1, True, CurrentTime);
}

void WindowDriver::release() {
    XTestFakeButtonEvent(dpy(mDisplay), 1, False, CurrentTime);
}

void WindowDriver::key(unsigned long keysym, bool down) {
    Display* d = dpy(mDisplay);
    KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
    if (code) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

unsigned long WindowDriver::keysymOf(char c, bool& shift) const {
    Display* d = dpy(mDisplay);
    // Latin-1 keysyms are the characters themselves.
    KeySym sym = KeySym(static_cast<unsigned char>(c));
    KeyCode code = XKeysymToKeycode(d, sym);
    if (!code) return 0;
    // On a US layout 'A' shares the key whose plain symbol is 'a', so shift becomes true, while
    // '1' gives false. When no key is found, shift is left untouched.
    shift = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
    return sym;
}

void WindowDriver::sync() {
    XSync(dpy(mDisplay), False);
}

Picture WindowDriver::capture() {
    Display* d = dpy(mDisplay);
    Picture picture;
    XImage* image = XGetImage(d, mWindow, 0, 0, unsigned(mWidth), unsigned(mHeight), AllPlanes, ZPixmap);
    if (!image) return picture;
    int rs, rb, gs, gb, bs, bb;
    maskShape(image->red_mask, rs, rb);
    maskShape(image->green_mask, gs, gb);
    maskShape(image->blue_mask, bs, bb);
    auto channel = [](unsigned long pixel, int shift, int bits) {
        unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
        // Scales to 8 bits: a 5-bit 16 becomes 16 * 255 / 31 = 131, while a 10-bit 1023 loses its
        // two low bits and becomes 255.
        return std::uint32_t(bits >= 8 ? v >> (bits - 8) : v * 255 / ((1ul << bits) - 1));
    };
    picture.width = mWidth;
    picture.height = mHeight;
    picture.pixels.resize(std::size_t(mWidth) * std::size_t(mHeight));
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            picture.pixels[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)] =
                channel(p, rs, rb) << 16 | channel(p, gs, gb) << 8 | channel(p, bs, bb);
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace windowtest
