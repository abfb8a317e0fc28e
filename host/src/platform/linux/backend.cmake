# Linux: the Secret Service through libsecret (with GLib's D-Bus), the XDG data home, the
# desktop's URL opener.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(quenby_platform PRIVATE PkgConfig::LIBSECRET PkgConfig::GLIB)
