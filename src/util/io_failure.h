#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace lineward {

// An input or output failure that no message of the program covers: a read
// or write error, a failed close. The run driver prints what() on standard
// error and exits with code 2.
class IoFailure : public std::exception {
 public:
  // `file` names what was being read or written, `reason` the system's
  // reason (strerror of errno, usually).
  IoFailure(std::string_view file, std::string_view reason);
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// The system's text for `error_number` (strerror).
std::string SystemReason(int error_number);

// Throws IoFailure for `file` with the text of `error_number`.
[[noreturn]] void ThrowIoFailure(std::string_view file, int error_number);

}  // namespace lineward
