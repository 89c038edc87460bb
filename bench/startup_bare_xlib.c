// layer: platform
// The yardstick of bench_startup_x11: a bare Xlib program that maps one
// 600 x 535 window, fills it at its first exposure and, once the server has
// the pixels, appends the first-present line the X11 back end writes
// ("<CLOCK_MONOTONIC in ns> <pid> 0x<window> <title>") to $Y_PRESENT_LOG and,
// as the back end does with Y_PRESENT_STOP naming its title, stops itself.
// Then it waits to be ended.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void NotePresent(Window window) {
    const char* path = getenv("Y_PRESENT_LOG");
    if (!path || !*path) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    FILE* log = fopen(path, "a");
    if (!log) return;
    fprintf(log, "%lld %ld 0x%lx bare\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
            (long)getpid(), (unsigned long)window);
    fclose(log);
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 600, 535, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "bare");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, NULL);
    XSetForeground(display, gc, 0x8C8C8C);
    int presented = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != Expose) continue;
        XFillRectangle(display, window, gc, 0, 0, 600, 535);
        XSync(display, False);
        if (!presented) {
            NotePresent(window);
            const char* stop = getenv("Y_PRESENT_STOP");
            if (stop && strcmp(stop, "bare") == 0) raise(SIGSTOP);
        }
        presented = 1;
    }
}
