// The floor of the start-up benchmark: a bare GTK window with a WebKitGTK web view showing a
// one-line page, set up like Quenby's (CPU painting, its own data folder), and nothing else.
// It reports its first screen the way Quenby does, so host/bench/startup.sh measures both alike.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

// Returns how many milliseconds have passed since this process started, or -1 if /proc/self/stat
// cannot be read or has no closing parenthesis.
static long long ms_since_process_start(void) {
  FILE* stat = fopen("/proc/self/stat", "r");
  if (stat == NULL) return -1;
  char text[1024] = {0};
  size_t length = fread(text, 1, sizeof text - 1, stat);
  fclose(stat);
  text[length] = '\0';
  // The command name in parentheses may itself hold spaces or parentheses, so fields are counted
  // from the last ')' and not from the start of the line.
  char* field = strrchr(text, ')');
  if (field == NULL) return -1;
  unsigned long long start_ticks = 0;
  // Field 22 (starttime), counted from the state field (3) after the name.
  field += 2;
  for (int index = 3; index < 22 && field != NULL; ++index) {
    field = strchr(field, ' ');
    if (field != NULL) field += 1;
  }
  if (field != NULL) start_ticks = strtoull(field, NULL, 10);
  struct timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  // The start time is in clock ticks since boot, so it is compared with CLOCK_BOOTTIME after both
  // are turned into milliseconds.
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 -
         (long long)(start_ticks * 1000 / (unsigned long long)sysconf(_SC_CLK_TCK));
}

static void on_probe_done(GObject* view, GAsyncResult* result, gpointer data) {
  (void)data;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, NULL);
  // The marker is written to standard error in the same form Quenby uses, so one script can read
  // both programs.
  fprintf(stderr, "QUENBY_FIRST_SCREEN {\"ms\":%lld}\n", ms_since_process_start());
  fflush(stderr);
  if (value != NULL) g_object_unref(value);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  (void)data;
  if (event != WEBKIT_LOAD_FINISHED) return;
  // Two nested animation frames resolve only after a frame following the load has been drawn, so
  // the marker comes after the page is on screen and not merely parsed. The -1 means the script
  // text is NUL-terminated.
  webkit_web_view_call_async_javascript_function(
      view, "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));",
      -1, NULL, NULL, NULL, NULL, on_probe_done, NULL);
}

static gboolean on_stop(gpointer app) {
  g_application_quit(G_APPLICATION(app));
  // Removing the source makes the SIGTERM handler run once.
  return G_SOURCE_REMOVE;
}

static void on_activate(GtkApplication* app, gpointer data) {
  const char* folder = data;
  WebKitWebsiteDataManager* manager =
      webkit_website_data_manager_new("base-data-directory", folder, NULL);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, NULL));
  // Never using hardware acceleration gives the CPU painting the benchmark compares against.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 860);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><p>Bare web view</p>", NULL);
  gtk_widget_show_all(window);
}

int main(int argc, char** argv) {
  // The first argument, if given, names the web data folder; otherwise a fixed folder under /tmp
  // is used.
  const char* folder = argc > 1 ? argv[1] : "/tmp/quenby-bare-webview";
  GtkApplication* app = gtk_application_new("com.wrenfield.QuenbyBareWebView", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), (gpointer)folder);
  g_unix_signal_add(SIGTERM, on_stop, app);
  // Only the program name is passed on, so GApplication never sees the folder argument.
  int status = g_application_run(G_APPLICATION(app), 1, argv);
  g_object_unref(app);
  return status;
}
