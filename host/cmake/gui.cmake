# The window: GTK 3 + WebKitGTK 4.1 on Linux. Without QUENBY_BUILD_GUI the program is built
# with a stand-in that only offers the serve mode.
if(QUENBY_BUILD_GUI)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1>=2.40)
  file(GLOB quenby_gui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/${QUENBY_PLATFORM}/gui/*.cpp)
else()
  set(quenby_gui_srcs ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/headless/no_window.cpp)
endif()

add_library(quenby_gui STATIC ${quenby_gui_srcs})
target_include_directories(quenby_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(quenby_gui PRIVATE quenby_warnings)
target_link_libraries(quenby_gui PUBLIC quenby_core quenby_platform)
if(QUENBY_BUILD_GUI)
  target_link_libraries(quenby_gui PRIVATE PkgConfig::GTK3 PkgConfig::WEBKITGTK)
endif()
# `run` opens the window through the platform's `run_main_window`.
target_link_libraries(quenby_run PUBLIC quenby_gui)

# A development build shows the interface from its development server (`npm run dev` in
# interface/), with hot reload, instead of the embedded files.
option(QUENBY_DEV_SERVER "Load the interface from its development server on 127.0.0.1:5174" OFF)
if(QUENBY_DEV_SERVER)
  target_compile_definitions(quenby_run PRIVATE QUENBY_DEV_SERVER_URL="http://127.0.0.1:5174/desktop.html")
endif()
