#pragma once

#include <cstddef>
#include <exception>

namespace lineward {

// The listings name more games than the catalogue may hold. Thrown by the
// catalogue phase; the run driver shows what that means to the user and
// ends the run.
class TooManyGames : public std::exception {
 public:
  TooManyGames(std::size_t games_found, std::size_t capacity)
      : games_found_(games_found), capacity_(capacity) {}
  const char* what() const noexcept override { return "too many games"; }

  // The distinct games found when the reading stopped, the first one that
  // did not fit included.
  std::size_t games_found() const { return games_found_; }
  // The most games the catalogue may hold.
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t games_found_;
  std::size_t capacity_;
};

}  // namespace lineward
