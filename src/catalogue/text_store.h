#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace lineward {

// Copies of short texts in large blocks that never move, so that a view of
// a kept text stays valid until Clear: one allocation for many texts.
class TextStore {
 public:
  // A copy of `text`, valid until Clear.
  std::string_view Keep(std::string_view text);

  // Keeps the last block only and hands it out again from its start; the
  // views handed out become invalid.
  void Reset();

  // Lets every block go; the views handed out become invalid.
  void Clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // the free part of the last block
  std::size_t room_ = 0;  // its size
};

}  // namespace lineward
