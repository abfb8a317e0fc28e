// Counts the pixels an X window repaints: reads "measure SECONDS" lines on standard input and
// answers each with the area (in thousands of pixels) and the number of rectangles drawn into
// the window during those seconds. Overlapping rectangles count each time they are drawn, as a
// repaint costs each time.
//   damage_meter WINDOW_ID
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: damage_meter WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "damage_meter: no X display\n");
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    fprintf(stderr, "damage_meter: the X server has no DAMAGE extension\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[1], NULL, 0);
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  setvbuf(stdout, NULL, _IOLBF, 0);

  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    double seconds = 0;
    if (sscanf(line, "measure %lf", &seconds) != 1) continue;
    // Drop what was drawn before this measurement began.
    XEvent event;
    while (XPending(display)) XNextEvent(display, &event);
    double area = 0;
    long rects = 0;
    double end = now() + seconds;
    for (;;) {
      while (XPending(display)) {
        XNextEvent(display, &event);
        if (event.type == event_base + XDamageNotify) {
          XDamageNotifyEvent* damage = (XDamageNotifyEvent*)&event;
          area += (double)damage->area.width * damage->area.height;
          rects++;
        }
      }
      double left = end - now();
      if (left <= 0) break;
      struct pollfd fd = {.fd = ConnectionNumber(display), .events = POLLIN};
      poll(&fd, 1, (int)(left * 1000) + 1);
    }
    printf("%.0f %ld\n", area / 1000, rects);
  }
  XCloseDisplay(display);
  return 0;
}
