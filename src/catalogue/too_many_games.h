#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace lineward {

// The catalogue could not take every game the listings name: one more than
// the bound that LINEWARD_MAXGAMES sets, or more than the memory the system
// grants. Thrown by the catalogue phase; the run driver shows what that
// means to the user and ends the run.
class TooManyGames : public std::exception {
 public:
  // `games_found` distinct games, the first one beyond `capacity` included.
  TooManyGames(std::size_t games_found, std::size_t capacity)
      : games_found_(games_found), capacity_(capacity) {}
  // The system refused memory when the catalogue held `games_found` games;
  // `capacity` is the bound that was set, if any.
  static TooManyGames MemoryRefused(std::size_t games_found, std::optional<std::size_t> capacity);

  const char* what() const noexcept override { return "too many games"; }

  // The distinct games found when the reading stopped.
  std::size_t games_found() const { return games_found_; }
  // The most games the catalogue may hold, when a bound is set.
  std::optional<std::size_t> capacity() const { return capacity_; }

  // What was found, for standard error: the games found, the bound, and how
  // LINEWARD_MAXGAMES sets it.
  std::vector<std::string> Hints() const;

 private:
  TooManyGames() = default;

  std::size_t games_found_ = 0;
  std::optional<std::size_t> capacity_;
  bool memory_refused_ = false;
};

}  // namespace lineward
