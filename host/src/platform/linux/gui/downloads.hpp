#pragma once
// Files the page hands over as downloads (exports, backups, history files) are offered in a
// save dialog that starts in the user's Downloads folder with the page's file name.

#include <webkit2/webkit2.h>

namespace quenby::platform::gtk {

void offer_downloads_in_save_dialog(WebKitWebContext* context, GtkWindow* parent);

}  // namespace quenby::platform::gtk
