# Installing Quenby as a desktop application, and its Debian package.
#   cmake --install <build> --prefix <prefix>   program, desktop entry, icons, AppStream data
#   scripts/package.sh                          the same files as a .deb (CPack)
include(GNUInstallDirs)

set(QUENBY_APP_ID "com.wrenfield.quenby")
# Goes with the version in project(): change both together.
set(QUENBY_RELEASE_DATE "2026-12-16")

# `quenby --version` reports the project's version.
target_compile_definitions(quenby_run PRIVATE QUENBY_VERSION="${PROJECT_VERSION}")

install(TARGETS quenby RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(quenby_packaging "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
install(FILES "${quenby_packaging}/${QUENBY_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${quenby_packaging}/${QUENBY_APP_ID}.metainfo.xml.in"
               "${CMAKE_CURRENT_BINARY_DIR}/${QUENBY_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${QUENBY_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme's sizes, named for the application so that the window, the desktop entry and
# the software centre all find the same picture.
set(quenby_icons "${CMAKE_CURRENT_SOURCE_DIR}/icons")
foreach(size 16 32 48 64 128 512)
  install(FILES "${quenby_icons}/${size}x${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUENBY_APP_ID}.png)
endforeach()
install(FILES "${quenby_icons}/128x128@2x.png"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${QUENBY_APP_ID}.png)

# The Debian package. dpkg-shlibdeps works out the libraries' packages from what the program
# links; the rest are programs and services it uses at run time.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quenby")
set(CPACK_PACKAGE_VENDOR "Wrenfield")
set(CPACK_PACKAGE_CONTACT "Wrenfield")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A calm, private journaling app.")
set(CPACK_PACKAGE_DESCRIPTION "Quenby is a quiet place to write: entries in journals, moods and \
topics, a calendar, a list and search. Everything stays on this computer, encrypted at rest with \
its key in the desktop's keyring. Tamsel, the AI companion, helps only when invited.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Links open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
# The vault key lives in a Secret Service; GNOME Keyring is the usual one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
