#include "catalogue/listing_lines.h"

#include <cstring>

namespace lineward {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

bool ListingLines::Settle(std::string_view text, bool complete) {
  if (!ended_ && scanned_ < text.size()) {
    const std::size_t ctrl_z = text.find(kCtrlZ, scanned_);
    ended_ = ctrl_z != std::string_view::npos;
    end_ = ended_ ? ctrl_z : text.size();
    if (!settled_ && text.substr(0, end_).find('\r', scanned_) != std::string_view::npos)
      settled_ = true;  // unix_lines_ stays false
    scanned_ = text.size();
  }
  if (!settled_ && (complete || ended_ || end_ >= kMaxLookAhead)) {
    settled_ = true;
    unix_lines_ = true;
  }
  return settled_;
}

bool ListingLines::Next(std::string_view text, bool complete, std::string_view& line) {
  if (!Settle(text, complete)) return false;
  const bool whole = complete || ended_;
  const char mark = unix_lines_ ? '\n' : '\r';
  for (;;) {
    if (next_ == end_) return false;
    const void* found = std::memchr(text.data() + next_, mark, end_ - next_);
    std::size_t line_end = end_;  // where the line's text ends
    std::size_t after = end_;     // where the next line begins
    if (found != nullptr) {
      line_end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      after = line_end + 1;
      if (!unix_lines_) {
        // Whether an LF follows this CR is known only once it has come.
        if (after == end_ && !whole) return false;
        if (after < end_ && text[after] == '\n') ++after;
      }
    } else if (!whole) {
      return false;  // the line has not ended yet
    }
    const std::string_view taken = text.substr(next_, line_end - next_);
    next_ = after;
    if (!heading_done_) {
      heading_done_ = true;
      continue;
    }
    line = taken;
    return true;
  }
}

}  // namespace lineward
