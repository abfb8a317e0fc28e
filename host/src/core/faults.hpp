#pragma once
// The barrier for faults nothing else names: an exception that reaches the edge of a command, a
// worker task or a transport is reported here (one line on standard error with where it
// happened and the exception's type, never its message, which may quote a value) and then
// turned into a failure by the caller, so it never ends the process.

#include <exception>
#include <string_view>

namespace quenby {

// Logs the exception being handled; call from inside a catch block.
void report_fault(std::string_view where) noexcept;

}  // namespace quenby
