/*
 * Routes every download the web view starts through a native save dialog.
 * offer_downloads_in_save_dialog listens for new downloads, and each download's destination
 * request opens the dialog and returns at once. The dialog's response either sets the chosen path
 * or cancels the download, then releases the dialog and the download reference taken when the
 * dialog opened.
 */
#include "platform/linux/gui/downloads.hpp"

#include <string>

namespace quenby::platform::gtk {
namespace {

// Uses the desktop's configured Downloads folder, or the home folder's Downloads when none is
// configured; the dialog only starts there if that folder exists.
std::string downloads_folder() {
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); folder != nullptr)
    return folder;
  char* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  std::string path = fallback;
  g_free(fallback);
  return path;
}

void on_save_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* download = static_cast<WebKitDownload*>(data);
  char* path = response == GTK_RESPONSE_ACCEPT
                   ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                   : nullptr;
  if (path != nullptr) {
    // The dialog already asked before replacing an existing file.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, path);
    g_free(path);
  } else {
    webkit_download_cancel(download);
  }
  // Both references are dropped here: the dialog's own, made when it was created, and the
  // download's, taken when this handler was connected.
  g_object_unref(dialog);
  g_object_unref(download);
}

// Answered asynchronously: the download waits until the dialog sets its destination or
// cancels it, while the window keeps running (and can still be closed).
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer parent) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      "Save File", GTK_WINDOW(parent), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  const std::string folder = downloads_folder();
  if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR))
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  if (suggested_name != nullptr && suggested_name[0] != '\0')
    gtk_file_chooser_set_current_name(chooser, suggested_name);
  g_signal_connect(dialog, "response", G_CALLBACK(on_save_response), g_object_ref(download));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  // TRUE tells WebKit the destination is being handled, so no other handler or default choice
  // runs.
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
