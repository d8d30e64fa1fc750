/* Watches an X display and prints, with CLOCK_MONOTONIC times in seconds:
 *   <t> map <window> <width>x<height>   a top-level window was mapped
 *   <t> drawn <window>                  its first damage that left something not black
 * so that a runner can time "start -> window" and "start -> first drawn frame" for any
 * program the same way, from the X server's side. Run it before the program starts;
 * it runs until killed. Build: cc xprobe.c -o xprobe -lX11 -lXdamage */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_WINDOWS 64

static double now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

/* Not black anywhere on a coarse grid: something was drawn. */
static int shows_something(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return 0;
  int seen = 0;
  for (int y = 0; y < a.height && !seen; y += 8)
    for (int x = 0; x < a.width && !seen; x += 8) seen = (XGetPixel(img, x, y) & 0xffffff) != 0;
  XDestroyImage(img);
  return seen;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0; /* windows may vanish between an event and our look at them */
}

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xprobe: cannot open the display\n");
    return 1;
  }
  int damageEvent, damageError;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
    fprintf(stderr, "xprobe: the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  Window watched[MAX_WINDOWS];
  int drawn[MAX_WINDOWS], count = 0;
  setvbuf(stdout, NULL, _IOLBF, 0);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root && count < MAX_WINDOWS) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, e.xmap.window, &a)) continue;
      printf("%.6f map 0x%lx %dx%d\n", now(), e.xmap.window, a.width, a.height);
      int i = 0;
      while (i < count && watched[i] != e.xmap.window) ++i; /* ids are reused by later programs */
      if (i == count) watched[count++] = e.xmap.window;
      drawn[i] = 0;
      XDamageCreate(d, e.xmap.window, XDamageReportNonEmpty);
    } else if (e.type == damageEvent + XDamageNotify) {
      XDamageNotifyEvent* de = (XDamageNotifyEvent*)&e;
      XDamageSubtract(d, de->damage, None, None);
      for (int i = 0; i < count; ++i)
        if (watched[i] == de->drawable && !drawn[i] && shows_something(d, de->drawable)) {
          drawn[i] = 1;
          printf("%.6f drawn 0x%lx\n", now(), de->drawable);
        }
    }
  }
}
