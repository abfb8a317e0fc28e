/*
 * Deleters that let std::unique_ptr drop a GObject reference, free a g_malloc'd string or free a
 * GError when the pointer goes out of scope or is reset.
 */
#pragma once
// Owning pointers for GLib and GObject handles.

#include <glib-object.h>

#include <memory>

namespace quenby::platform::gtk {

// For reference-counted objects, so each GObjectPtr must own one reference of its own.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer data) const { g_free(data); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

}  // namespace quenby::platform::gtk
