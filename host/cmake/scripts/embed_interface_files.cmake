# cmake -DDIST=<folder or empty> -DOUT=<generated .cpp> -P embed_interface_files.cmake
#
# Writes a C++ source that embeds every file under DIST with `.incbin` and lists them in a
# table. Each file's MD5 goes into the source as a comment, so a changed file rebuilds it.
set(files "")
if(DIST AND IS_DIRECTORY "${DIST}")
  file(GLOB_RECURSE files RELATIVE "${DIST}" LIST_DIRECTORIES false "${DIST}/*")
  list(SORT files)
endif()

set(asm "")
set(decls "")
set(rows "")
set(index 0)
foreach(rel IN LISTS files)
  set(abs "${DIST}/${rel}")
  file(MD5 "${abs}" digest)
  # Assembler string literal: escape backslashes and quotes.
  string(REPLACE "\\" "\\\\" asm_path "${abs}")
  string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
  # C++ string literal for the served path.
  string(REPLACE "\\" "\\\\" cpp_path "${rel}")
  string(REPLACE "\"" "\\\"" cpp_path "${cpp_path}")
  set(sym "quenby_interface_file_${index}")
  string(APPEND asm "    \".globl ${sym}\\n.hidden ${sym}\\n.balign 16\\n${sym}:\\n.incbin \\\"${asm_path}\\\"\\n\"\n")
  string(APPEND asm "    \".globl ${sym}_end\\n.hidden ${sym}_end\\n${sym}_end:\\n.byte 0\\n\"  // ${digest}\n")
  string(APPEND decls "extern \"C\" const char ${sym}[];\nextern \"C\" const char ${sym}_end[];\n")
  string(APPEND rows "      {\"${cpp_path}\", std::string_view(${sym}, static_cast<std::size_t>(${sym}_end - ${sym}))},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(body "// Generated from the built interface folder; do not edit.\n")
string(APPEND body "#include <cstddef>\n#include <string_view>\n\n#include \"run/embedded/interface_files.hpp\"\n\n")
if(index GREATER 0)
  string(APPEND body "__asm__(\n    \".pushsection .rodata.quenby_interface,\\\"a\\\",@progbits\\n\"\n${asm}    \".popsection\\n\");\n\n${decls}\n")
endif()
string(APPEND body "namespace quenby::embedded {\n\nconst InterfaceFiles& embedded_interface_files() {\n")
string(APPEND body "  static const InterfaceFiles files({\n${rows}  });\n  return files;\n}\n\n}  // namespace quenby::embedded\n")

# Only touch the output when it changed, so an unchanged interface rebuilds nothing.
set(existing "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" existing)
endif()
if(NOT existing STREQUAL body)
  file(WRITE "${OUT}" "${body}")
endif()
