#include "catalogue/text_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lineward {

namespace {
// Room for about a thousand games' names and descriptions.
constexpr std::size_t kBlockSize = 64 * 1024;
}  // namespace

std::string_view TextStore::Keep(std::string_view text) {
  // Never a view without bytes to point at: such a view written out would
  // hand memcpy a null pointer.
  static constexpr char kEmpty[] = "";
  if (text.empty()) return {kEmpty, 0};
  if (text.size() > room_) {
    const std::size_t size = std::max(kBlockSize, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    next_ = blocks_.back().get();
    room_ = size;
  }
  std::memcpy(next_, text.data(), text.size());
  const std::string_view kept(next_, text.size());
  next_ += text.size();
  room_ -= text.size();
  return kept;
}

void TextStore::Reset() {
  if (blocks_.empty()) return;
  std::unique_ptr<char[]> last = std::move(blocks_.back());
  room_ += static_cast<std::size_t>(next_ - last.get());
  next_ = last.get();
  blocks_.clear();
  blocks_.push_back(std::move(last));
}

void TextStore::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  next_ = nullptr;
  room_ = 0;
}

}  // namespace lineward
