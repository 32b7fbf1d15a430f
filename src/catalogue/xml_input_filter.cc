#include "catalogue/xml_input_filter.h"

#include <algorithm>
#include <cstring>

namespace lineward {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kAmpersand = "&amp;";
// The longest reference that is told from a bare "&": longer names are no
// entity any XML game list declares.
constexpr std::size_t kMaxReference = 64;
// How many bytes of the next piece are joined to what was held: enough to
// decide anything held.
constexpr std::size_t kJoin = 2 * kMaxReference;

constexpr std::size_t kNone = std::string_view::npos;

// Where `needle` first begins in `data` at or after `from`, or kNone.
std::size_t Find(std::string_view data, std::size_t from, std::string_view needle) {
  if (from >= data.size()) return kNone;
  const void* found =
      needle.size() == 1
          ? std::memchr(data.data() + from, needle[0], data.size() - from)
          : ::memmem(data.data() + from, data.size() - from, needle.data(), needle.size());
  return found == nullptr ? kNone
                          : static_cast<std::size_t>(static_cast<const char*>(found) - data.data());
}

// Where the first "<!" begins in `data` at or after `from`, or kNone. It
// looks for the "!", which is rare in XML, rather than for the "<", which
// begins every tag.
std::size_t FindBang(std::string_view data, std::size_t from) {
  for (std::size_t at = from + 1; at < data.size(); ++at) {
    const void* found = std::memchr(data.data() + at, '!', data.size() - at);
    if (found == nullptr) return kNone;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - data.data());
    if (data[at - 1] == '<') return at - 1;
  }
  return kNone;
}

bool IsNameCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == ':' || c == '-' || c == '.' || u >= 0x80;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

enum class Reference { kReference, kBare, kUndecided };

// Whether the "&" at the start of `text` begins a reference: "&name;",
// "&#digits;" or "&#xhex;". kUndecided when `text` ends first.
Reference ClassifyAmpersand(std::string_view text) {
  std::size_t at = 1;
  bool (*is_part)(char) = IsNameCharacter;
  if (at < text.size() && text[at] == '#') {
    ++at;
    is_part = [](char c) { return c >= '0' && c <= '9'; };
    if (at < text.size() && text[at] == 'x') {
      ++at;
      is_part = IsHexDigit;
    }
  }
  const std::size_t first = at;
  for (; at < text.size() && at <= kMaxReference; ++at) {
    if (text[at] == ';') return at > first ? Reference::kReference : Reference::kBare;
    if (!is_part(text[at])) return Reference::kBare;
  }
  return at > kMaxReference ? Reference::kBare : Reference::kUndecided;
}

}  // namespace

std::size_t XmlInputFilter::SkipStart(std::string_view data, std::size_t at, bool final) {
  while (at < data.size()) {
    const char c = data[at];
    if (c == '\n') {
      if (!dropped_cr_) ++dropped_lines_;
      dropped_cr_ = false;
      ++at;
    } else if (c == '\r') {
      ++dropped_lines_;
      dropped_cr_ = true;
      ++at;
    } else if (c == ' ' || c == '\t') {
      dropped_cr_ = false;
      ++at;
    } else if (c == kByteOrderMark[0]) {
      const std::string_view rest = data.substr(at, kByteOrderMark.size());
      if (!kByteOrderMark.starts_with(rest)) break;
      if (rest.size() < kByteOrderMark.size()) {
        if (final) break;
        return at;
      }
      dropped_cr_ = false;
      at += kByteOrderMark.size();
    } else {
      break;
    }
  }
  if (at < data.size()) state_ = State::kText;
  return at;
}

std::size_t XmlInputFilter::Scan(std::string_view data, bool final) {
  std::size_t at = 0;
  if (state_ == State::kStart) {
    at = SkipStart(data, at, final);
    if (state_ == State::kStart) return final ? data.size() : at;
  }
  std::size_t run = at;  // the start of the bytes not yet handed on
  std::size_t stop = data.size();
  // The next "&" and "<!" at or after `at`, looked for again only once
  // passed: each search goes over the data once.
  std::size_t ampersand = 0, bang = 0;
  bool ampersand_known = false, bang_known = false;
  while (at < data.size()) {
    if (state_ == State::kComment || state_ == State::kCdata) {
      const std::string_view close = state_ == State::kComment ? "-->" : "]]>";
      const std::size_t end = Find(data, at, close);
      if (end == kNone) {
        // The close may be cut by the seam.
        if (!final) stop = std::max(at, data.size() - std::min(data.size(), close.size() - 1));
        break;
      }
      at = end + close.size();
      state_ = State::kText;
      continue;
    }
    if (!ampersand_known || ampersand < at) {
      ampersand = Find(data, at, "&");
      ampersand_known = true;
    }
    if (!bang_known || bang < at) {
      bang = FindBang(data, at);
      bang_known = true;
    }
    const std::size_t next = std::min(ampersand, bang);
    if (next == kNone) {
      // A "<" at the very end may begin a "<!".
      if (!final && data.back() == '<') stop = data.size() - 1;
      break;
    }
    const std::string_view rest = data.substr(next, kJoin);
    if (next == ampersand) {
      const Reference kind = ClassifyAmpersand(rest);
      if (kind == Reference::kUndecided && !final) {
        stop = next;
        break;
      }
      if (kind == Reference::kReference) {
        at = next + 1;
        continue;
      }
      output_(data.substr(run, next - run));
      output_(kAmpersand);
      at = run = next + 1;
      continue;
    }
    if (rest.size() < 9 && !final && std::string_view("<![CDATA[").starts_with(rest)) {
      stop = next;
      break;
    }
    if (rest.starts_with("<!--")) {
      state_ = State::kComment;
      at = next + 4;
    } else if (rest.starts_with("<![CDATA[")) {
      state_ = State::kCdata;
      at = next + 9;
    } else {
      if (rest.size() < 4 && !final && std::string_view("<!--").starts_with(rest)) {
        stop = next;
        break;
      }
      at = next + 2;
    }
  }
  if (stop > run) output_(data.substr(run, stop - run));
  return std::max(stop, run);
}

void XmlInputFilter::Feed(std::string_view bytes) {
  // What was held is decided together with the start of this piece, in a
  // small copy; the rest of the piece is read where it lies.
  while (!held_.empty() && !bytes.empty()) {
    const std::size_t held = held_.size();
    const std::size_t joined = std::min(bytes.size(), kJoin);
    std::string joint = std::move(held_);
    held_.clear();
    joint.append(bytes.substr(0, joined));
    const std::size_t taken = Scan(joint, false);
    if (taken >= held) {
      bytes.remove_prefix(taken - held);
      break;
    }
    held_ = joint.substr(taken);
    bytes.remove_prefix(joined);
  }
  if (bytes.empty()) return;
  const std::size_t taken = Scan(bytes, false);
  held_.assign(bytes.substr(taken));
}

void XmlInputFilter::Finish() {
  const std::string held = std::move(held_);
  held_.clear();
  Scan(held, true);
}

}  // namespace lineward
