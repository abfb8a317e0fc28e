/*
 * Turns the exception currently being handled into one line on standard error, naming where it
 * happened and its demangled type. If building that line throws, a fixed line is written instead.
 */
#include "core/faults.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace quenby {
namespace {

// The type of the exception being handled, readable.
std::string current_exception_type() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  // With no exception being handled there is no type to name.
  if (type == nullptr) return "unknown exception";
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
  // A failed demangle leaves status non-zero, and the mangled name is printed as it stands.
  return status == 0 && readable ? readable.get() : type->name();
}

}  // namespace

void report_fault(std::string_view where) noexcept {
  try {
    const std::string type = current_exception_type();
    std::fprintf(stderr, "Quenby: %.*s stopped on an unexpected %s.\n",
                 static_cast<int>(where.size()), where.data(), type.c_str());
    std::fflush(stderr);
  } catch (...) {
    std::fputs("Quenby: a command stopped on an unexpected error.\n", stderr);
  }
}

}  // namespace quenby
