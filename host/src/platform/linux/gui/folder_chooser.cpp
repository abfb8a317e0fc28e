// The folder chooser of the desktop (GTK's native chooser, which goes through the desktop portal
// where there is one), shown over the app's window on the GTK main thread.

#include "platform/folder_chooser.hpp"

#include <gtk/gtk.h>

#include <future>

#include "platform/linux/gui/main_thread.hpp"

namespace quenby::platform {
namespace {

// The app's visible window, for the chooser to sit over; null when there is none.
GtkWindow* app_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* item = windows; item != nullptr; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
        gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL) {
      found = window;
      break;
    }
  }
  g_list_free(windows);
  return found;
}

struct Pending {
  std::promise<std::optional<std::string>> answer;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  std::optional<std::string> folder;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      folder = path;
      g_free(path);
    }
  }
  pending->answer.set_value(std::move(folder));
  delete pending;
  g_object_unref(dialog);
}

class GtkFolderChooser final : public FolderChooser {
 public:
  std::optional<std::string> choose(const std::string& title, const std::string& start) override {
    auto* pending = new Pending;
    auto answer = pending->answer.get_future();
    gtk::post_to_main_thread([pending, title, start] {
      GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
          title.c_str(), app_window(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Choose", "_Cancel");
      auto* chooser = GTK_FILE_CHOOSER(dialog);
      gtk_file_chooser_set_local_only(chooser, TRUE);
      gtk_file_chooser_set_create_folders(chooser, TRUE);
      if (!start.empty() && g_file_test(start.c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(chooser, start.c_str());
      }
      gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
      g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
      gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    });
    return answer.get();
  }
};

}  // namespace

std::unique_ptr<FolderChooser> make_window_folder_chooser() {
  return std::make_unique<GtkFolderChooser>();
}

}  // namespace quenby::platform
