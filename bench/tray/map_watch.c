/* Waits, without polling, for a top-level X window of a given class and size
 * to be shown, and prints the moment it was (CLOCK_MONOTONIC seconds, the
 * clock of Python's time.monotonic()).
 *   map_watch CLASS WIDTH HEIGHT     (WIDTH 0: any size above 1 x 1)
 * Prints "watching" once it listens, then the moment. A poll loop of helper
 * processes would take the CPU from the very start it times.
 * Exit code 2 when the display cannot be opened. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>
#include <time.h>

static int ignore_errors(Display *dpy, XErrorEvent *error)
{
    (void)dpy;
    (void)error;  /* a window may be gone before it is looked at */
    return 0;
}

static int has_class(Display *dpy, Window w, const char *name)
{
    XClassHint hint = {0};
    if (!XGetClassHint(dpy, w, &hint)) return 0;
    const int same = (hint.res_name && !strcasecmp(hint.res_name, name)) ||
                     (hint.res_class && !strcasecmp(hint.res_class, name));
    XFree(hint.res_name);
    XFree(hint.res_class);
    return same;
}

static int is_the_window(Display *dpy, Window w, const char *name, int width, int height)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) return 0;
    const int size_fits = width ? a.width == width && a.height == height : a.width > 1 && a.height > 1;
    return size_fits && has_class(dpy, w, name);
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: map_watch CLASS WIDTH HEIGHT\n");
        return 64;
    }
    const char *name = argv[1];
    const int width = atoi(argv[2]), height = atoi(argv[3]);
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "map_watch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    printf("watching\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(dpy, &event);
        Window w = 0;
        if (event.type == MapNotify) w = event.xmap.window;
        else if (event.type == ConfigureNotify) w = event.xconfigure.window;
        if (!w || !is_the_window(dpy, w, name, width, height)) continue;
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        printf("%ld.%09ld\n", (long)now.tv_sec, now.tv_nsec);
        XCloseDisplay(dpy);
        return 0;
    }
}
