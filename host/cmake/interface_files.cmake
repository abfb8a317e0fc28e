# The interface build (Vite's dist-desktop) is built into the program: a generated source
# pulls every file in with `.incbin`, so the program needs no files beside it.
set(QUENBY_INTERFACE_DIST "${CMAKE_CURRENT_SOURCE_DIR}/../interface/dist-desktop"
    CACHE PATH "The built interface files to embed into the program")
get_filename_component(quenby_interface_dist "${QUENBY_INTERFACE_DIST}" ABSOLUTE)

if(NOT IS_DIRECTORY "${quenby_interface_dist}")
  if(QUENBY_BUILD_GUI)
    message(FATAL_ERROR
      "The built interface was not found at ${quenby_interface_dist}.\n"
      "Run scripts/build.sh from the repository root: it builds the interface first and then "
      "the host. (Or point QUENBY_INTERFACE_DIST at an existing dist-desktop folder.)")
  endif()
  # Builds without the window (sanitizer and fuzz presets) may come without an interface; the
  # program then refuses to start with a one-line message.
  message(WARNING "No built interface at ${quenby_interface_dist}; the program will embed none.")
  set(quenby_interface_dist "")
endif()

set(quenby_interface_cpp "${CMAKE_CURRENT_BINARY_DIR}/generated/interface_files.cpp")
# Runs at every build: the file names change with each interface build, so the list cannot be
# fixed at configure time. The source is only rewritten when a file or its content changed.
add_custom_target(quenby_interface_files_scan
  COMMAND ${CMAKE_COMMAND} -DDIST=${quenby_interface_dist} -DOUT=${quenby_interface_cpp}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/embed_interface_files.cmake
  BYPRODUCTS ${quenby_interface_cpp}
  COMMENT "Scanning the built interface files"
  VERBATIM)

add_library(quenby_interface_files STATIC ${quenby_interface_cpp})
add_dependencies(quenby_interface_files quenby_interface_files_scan)
target_include_directories(quenby_interface_files PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(quenby_interface_files PUBLIC quenby_core)
target_link_libraries(quenby_run PUBLIC quenby_interface_files)
