#pragma once
// Hands a web address to the desktop's URL opener program.

#include <memory>
#include <string>

namespace quenby::platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Starts the opener with the address as its single argument, without a shell and without
  // waiting for it. False when the program could not be started.
  virtual bool open(const std::string& url) = 0;
};

std::unique_ptr<UrlOpener> make_desktop_url_opener();
// The same with another opener program (found on PATH unless it holds a slash).
std::unique_ptr<UrlOpener> make_program_url_opener(std::string program);

}  // namespace quenby::platform
