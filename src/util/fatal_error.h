#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace lineward {

// A fault of the configuration, the command line, MAME or the catalogue's
// capacity. Thrown where the fault is found and caught once by the run
// driver, which shows "Error : " and the message and exits with code 1.
class FatalError : public std::exception {
 public:
  // The message is cut at 255 characters, like every string of the program.
  explicit FatalError(std::string_view message);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace lineward
