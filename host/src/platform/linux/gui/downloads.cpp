#include "platform/linux/gui/downloads.hpp"

#include <string>

namespace quenby::platform::gtk {
namespace {

std::string downloads_folder() {
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); folder != nullptr) return folder;
  char* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  std::string path = fallback;
  g_free(fallback);
  return path;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer parent) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save File", GTK_WINDOW(parent), GTK_FILE_CHOOSER_ACTION_SAVE,
                                                  "_Cancel", GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT,
                                                  nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  const std::string folder = downloads_folder();
  if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  if (suggested_name != nullptr && suggested_name[0] != '\0') gtk_file_chooser_set_current_name(chooser, suggested_name);

  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    char* path = gtk_file_chooser_get_filename(chooser);
    if (path != nullptr) {
      // The dialog already asked before replacing an existing file.
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, path);
      g_free(path);
    } else {
      webkit_download_cancel(download);
    }
  } else {
    webkit_download_cancel(download);
  }
  gtk_widget_destroy(dialog);
  return TRUE;
}

void on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer parent) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), parent);
}

}  // namespace

void offer_downloads_in_save_dialog(WebKitWebContext* context, GtkWindow* parent) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), parent);
}

}  // namespace quenby::platform::gtk
