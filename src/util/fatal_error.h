#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace lineward {

// A fault of the configuration, the command line, MAME or the catalogue's
// capacity. Thrown where the fault is found and caught once by the run
// driver, which shows "Error : " and the message and exits with code 1.
//
// The message is the screen's short text; the hints say what the program
// found (which file, which line, which value, the system's reason) and go
// to standard error after the screen, one line each behind "lineward: ".
class FatalError : public std::exception {
 public:
  explicit FatalError(std::string_view message, std::vector<std::string> hints = {});
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  const std::vector<std::string>& hints() const { return hints_; }

  // Adds one more hint line, after those already held.
  FatalError& AddHint(std::string hint);
  // Adds one more hint line, before those already held: where the fault
  // stands, ahead of what is wrong there.
  FatalError& AddHintFirst(std::string hint);

 private:
  std::string message_;
  std::vector<std::string> hints_;
};

}  // namespace lineward
