// The Linux window: GTK 3 with a WebKitGTK web view.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <memory>
#include <string>

#include "platform/linux/gui/app_scheme.hpp"
#include "platform/linux/gui/command_channel.hpp"
#include "platform/linux/gui/downloads.hpp"
#include "platform/linux/gui/first_screen_probe.hpp"
#include "platform/window.hpp"

namespace quenby::platform {
namespace {

struct Shell {
  const MainWindowConfig* config = nullptr;
  std::string origin;  // "scheme://host[:port]" of the page the window shows
  std::string entry;   // the page's address
  int reloads_after_crash = 0;
  std::unique_ptr<gtk::CommandChannel> channel;
  WebKitWebContext* context = nullptr;
  GtkWidget* window = nullptr;
};

bool same_origin(const char* uri, const std::string& origin) {
  const std::string prefix = origin + "/";
  return uri != nullptr && std::string_view(uri).substr(0, prefix.size()) == prefix;
}

// "scheme://host[:port]" of an absolute URL; empty when it has none.
std::string origin_of(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return {};
  std::string origin;
  if (g_uri_get_host(uri) != nullptr) {
    origin = std::string(g_uri_get_scheme(uri)) + "://" + g_uri_get_host(uri);
    if (g_uri_get_port(uri) != -1) origin += ":" + std::to_string(g_uri_get_port(uri));
  }
  g_uri_unref(uri);
  return origin;
}

// Navigation inside the window stays on the app's own origin; links elsewhere go through the
// link-opening command, never into this window. Pop-up windows are never opened.
gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  const std::string& origin = static_cast<Shell*>(data)->origin;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view target = uri != nullptr ? uri : "";
  // Blank and srcdoc frames belong to the page that makes them; blob URLs of the app's own
  // origin are its generated files (downloads).
  if (same_origin(uri, origin) || target == "about:blank" || target == "about:srcdoc" ||
      target.starts_with("blob:" + origin + "/")) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

GtkWidget* on_create(WebKitWebView* /*view*/, WebKitNavigationAction* /*action*/,
                     gpointer /*data*/) {
  return nullptr;
}

// Going back, forward or reloading would leave the single page the app lives on.
gboolean on_context_menu(WebKitWebView* /*view*/, WebKitContextMenu* menu, GdkEvent* /*event*/,
                         WebKitHitTestResult* /*hit*/, gpointer /*data*/) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* node = items; node != nullptr; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
  // Drop a separator left at either end.
  for (bool changed = true; changed;) {
    changed = false;
    GList* rest = webkit_context_menu_get_items(menu);
    if (rest == nullptr) break;
    auto* first = static_cast<WebKitContextMenuItem*>(rest->data);
    auto* last = static_cast<WebKitContextMenuItem*>(g_list_last(rest)->data);
    if (webkit_context_menu_item_is_separator(first)) {
      webkit_context_menu_remove(menu, first);
      changed = true;
    } else if (webkit_context_menu_item_is_separator(last)) {
      webkit_context_menu_remove(menu, last);
      changed = true;
    }
  }
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

// A crashed page would leave the window blank; load it again. Unconfirmed writes come back
// from the page's shadow copies on that start.
// A page that keeps crashing is not reloaded forever.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || ++shell.reloads_after_crash > 3) return;
  webkit_web_view_load_uri(view, shell.entry.c_str());
}

// The installed program finds its icon in the icon theme under the application's identifier,
// the name its desktop entry gives; a build run from its folder has only the embedded picture.
void set_window_icon(GtkWindow* window, const std::string& icon_name, std::string_view png) {
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon_name.c_str())) {
    gtk_window_set_icon_name(window, icon_name.c_str());
    gtk_window_set_default_icon_name(icon_name.c_str());
    return;
  }
  if (png.empty()) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(),
                              nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) {
      gtk_window_set_icon(window, icon);
      gtk_window_set_default_icon(icon);
    }
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

WebKitWebContext* make_web_context(const MainWindowConfig& config) {
  const std::string data = config.web_data_folder.string();
  const std::string cache = (config.web_data_folder / "cache").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  // The web process checks its memory use by reading its own memory map, which after a long
  // journal opens takes it 100-150 ms; every 30 s (the default) that is about 0.4 % of a core
  // spent while the user only reads. One page of known size needs no such watch: every 2 min.
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, 120.0);
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                  manager, "memory-pressure-settings", memory,
                                                  nullptr));
  webkit_memory_pressure_settings_free(memory);
  g_object_unref(manager);
  // One page, no browsing: keep the caches small.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

// The close button asks the page first, as closing a browser tab does: a page with unsaved
// changes (the settings draft) gets the leave confirmation, and the view's "close" signal ends
// the window once the page lets it go. A page that no longer answers cannot hold the window.
gboolean on_delete_event(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer view) {
  auto* web_view = WEBKIT_WEB_VIEW(view);
  if (webkit_web_view_get_is_web_process_responsive(web_view) == FALSE) return FALSE;
  webkit_web_view_try_close(web_view);
  return TRUE;
}

void on_view_close(WebKitWebView* /*view*/, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (shell.window != nullptr) gtk_widget_destroy(shell.window);
}

void open_window(GtkApplication* app, Shell& shell) {
  const MainWindowConfig& config = *shell.config;
  shell.context = make_web_context(config);
  gtk::register_app_scheme(shell.context, &config.resources);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  GtkWidget* view_widget =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.context,
                              "user-content-manager", content, nullptr));
  g_object_unref(content);
  WebKitWebView* view = WEBKIT_WEB_VIEW(view_widget);

  shell.channel = std::make_unique<gtk::CommandChannel>(shell.origin, config.commands);
  shell.channel->install(content, view);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, config.developer_tools ? TRUE : FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // One quiet page needs no GPU compositing: painting on the CPU starts in about half the time
  // and the web process needs roughly 80 MB less, and no graphics driver can get in the way.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  if (config.report_first_screen) gtk::report_first_screen(view);

  GtkWidget* window = gtk_application_window_new(app);
  shell.window = window;
  // Closing the one window ends the application, even while a dialog of it is still open.
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_application_quit), app);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_widget_destroyed), &shell.window);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), view);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), &shell);
  gtk_widget_set_name(window, config.label.c_str());
  gtk_window_set_role(GTK_WINDOW(window), config.label.c_str());
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
  gtk_widget_set_size_request(view_widget, config.min_width, config.min_height);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  set_window_icon(GTK_WINDOW(window), config.application_id, config.icon_png);
  gtk::offer_downloads_in_save_dialog(shell.context, GTK_WINDOW(window));
  gtk_container_add(GTK_CONTAINER(window), view_widget);

  shell.entry = config.dev_server_url.empty() ? std::string(gtk::kAppOrigin) + config.entry_path
                                              : config.dev_server_url;
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &shell);
  webkit_web_view_load_uri(view, shell.entry.c_str());
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view_widget);
}

void on_activate(GtkApplication* app, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  // A second launch lands here in the running instance: show the one window again.
  if (shell.window != nullptr) {
    gtk_window_present(GTK_WINDOW(shell.window));
    return;
  }
  open_window(app, shell);
}

gboolean on_stop_signal(gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  // Ends like closing the window; destroyed directly because an open dialog's grab would hold
  // back a close request.
  if (shell.window != nullptr) {
    gtk_widget_destroy(shell.window);
  } else {
    g_application_quit(g_application_get_default());
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

Result<void> run_main_window(const MainWindowConfig& config) {
  // The window's class (X11) and application id (Wayland) are the application's identifier,
  // which names its desktop entry, so the desktop shows the window under that entry's icon.
  g_set_prgname(config.application_id.c_str());
  g_set_application_name(config.title.c_str());
  GError* error = nullptr;
  if (gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &error) == FALSE) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "";
    if (error != nullptr) g_error_free(error);
    while (!message.empty() && (message.back() == ' ' || message.back() == ':')) message.pop_back();
    if (message.empty()) message = "Cannot open display";
    if (const char* display = g_getenv("DISPLAY"); display != nullptr && display[0] != '\0') {
      message += std::string(": ") + display;
    }
    return fail(message);
  }
  // Set after the toolkit's start, which makes the class from the program name, capitalised.
  gdk_set_program_class(config.application_id.c_str());

  Shell shell;
  shell.config = &config;
  shell.origin = config.dev_server_url.empty() ? std::string(gtk::kAppOrigin)
                                               : origin_of(config.dev_server_url);
  if (shell.origin.empty())
    return fail("the development server address " + config.dev_server_url + " is not valid");
  GtkApplication* app =
      gtk_application_new(config.application_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &shell);
  const guint term = g_unix_signal_add(SIGTERM, on_stop_signal, &shell);
  const guint interrupt = g_unix_signal_add(SIGINT, on_stop_signal, &shell);
  const int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  g_source_remove(term);
  g_source_remove(interrupt);
  g_object_unref(app);
  if (shell.context != nullptr) g_object_unref(shell.context);
  if (status != 0) return fail("the application ended with status " + std::to_string(status));
  return ok();
}

}  // namespace quenby::platform
