#pragma once

#include <cstddef>
#include <string_view>

namespace lineward {

// Cuts a listing into lines while its bytes are still arriving, in place
// (views into the bytes, no copy), by the rules of text files: one CR
// anywhere before the first Ctrl-Z means DOS rules (a CR, or CR LF, ends a
// line, and a lone LF is an ordinary character), none means Unix rules
// (each LF ends a line); a Ctrl-Z ends the listing. The rule holds for the
// whole listing, so no line is given out before it is settled: at the
// first CR, when the listing is complete, or once kMaxLookAhead bytes have
// come without a CR (then Unix rules, as for any input that cannot be read
// twice). The first line, the heading, is dropped; lines are whole, at any
// length; a last line without a line end counts like the others.
class ListingLines {
 public:
  // How many bytes are looked through for a CR before Unix rules are
  // taken without the rest.
  static constexpr std::size_t kMaxLookAhead = std::size_t{64} << 20;

  // The next line of the listing after those given out before, as a view
  // into `text`; false when `text` holds no further whole line yet (or
  // none at all, once `complete`). `text` is every byte of the listing so
  // far, from its first: each call's text begins with the last call's.
  // `complete` says that no byte will follow.
  bool Next(std::string_view text, bool complete, std::string_view& line);

 private:
  // Looks through the bytes that came since the last call for a Ctrl-Z and,
  // while the rule is open, for a CR; true once the rule is settled.
  bool Settle(std::string_view text, bool complete);

  std::size_t end_ = 0;        // where the listing's bytes end (a Ctrl-Z, or all so far)
  std::size_t scanned_ = 0;    // bytes looked through for a Ctrl-Z
  std::size_t next_ = 0;       // where the next line begins
  bool ended_ = false;         // a Ctrl-Z was found: no byte after it counts
  bool settled_ = false;       // the rule is known
  bool unix_lines_ = false;    // the rule: LF ends a line (else CR)
  bool heading_done_ = false;  // the first line has been dropped
};

}  // namespace lineward
