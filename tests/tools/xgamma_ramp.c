/* Reads or sets the X screen's gamma ramp through XF86VidMode, the way the
 * tests observe what the program put on the display from outside Wine.
 *   xgamma_ramp get        prints three lines (red, green, blue) of 256 values
 *   xgamma_ramp identity   sets the ramp i * 257 on all three channels
 *   xgamma_ramp set        sets the ramp read from stdin: 3 x 256 values
 *   xgamma_ramp size       prints the ramp size (256 when gamma works)
 * Exit code 2 when the display or the extension is missing. */
#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    const char *cmd = argc > 1 ? argv[1] : "get";
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) { fprintf(stderr, "xgamma_ramp: cannot open display\n"); return 2; }
    int screen = DefaultScreen(dpy), size = 0, ev, err;
    if (!XF86VidModeQueryExtension(dpy, &ev, &err) ||
        !XF86VidModeGetGammaRampSize(dpy, screen, &size) || size != 256) {
        fprintf(stderr, "xgamma_ramp: no 256-entry gamma ramp (size %d)\n", size);
        XCloseDisplay(dpy);
        return 2;
    }
    unsigned short r[256], g[256], b[256];
    int rc = 0;
    if (!strcmp(cmd, "size")) {
        printf("%d\n", size);
    } else if (!strcmp(cmd, "identity")) {
        for (int i = 0; i < 256; ++i) r[i] = g[i] = b[i] = (unsigned short)(i * 257);
        if (!XF86VidModeSetGammaRamp(dpy, screen, 256, r, g, b)) rc = 1;
        XSync(dpy, False);
    } else if (!strcmp(cmd, "set")) {
        unsigned short *ch[3] = {r, g, b};
        for (int c = 0; c < 3 && rc == 0; ++c)
            for (int i = 0; i < 256 && rc == 0; ++i) {
                unsigned v;
                if (scanf("%u", &v) != 1 || v > 65535) rc = 64;
                else ch[c][i] = (unsigned short)v;
            }
        if (rc == 0 && !XF86VidModeSetGammaRamp(dpy, screen, 256, r, g, b)) rc = 1;
        XSync(dpy, False);
    } else if (!strcmp(cmd, "get")) {
        if (!XF86VidModeGetGammaRamp(dpy, screen, 256, r, g, b)) { rc = 1; }
        else {
            unsigned short *ch[3] = {r, g, b};
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < 256; ++i) printf("%u%c", ch[c][i], i == 255 ? '\n' : ' ');
        }
    } else {
        fprintf(stderr, "usage: xgamma_ramp get|identity|set|size\n");
        rc = 64;
    }
    XCloseDisplay(dpy);
    return rc;
}
