// A line longer than a block never stands in memory whole: each piece is
// looked at once, as it comes, and what the line's checks need is kept in
// a few numbers and short texts. The checks themselves are those of the
// other lines: the header's marks as IsSectionHeader and SectionName find
// them, the fields as FieldCursor splits them, each value's tests through
// a sample of it (ValueSample) that answers as the value does.

#include "check/long_line.h"

#include <algorithm>
#include <cstring>

#include "check/field_checks.h"
#include "util/text.h"

namespace lineward {

namespace {

constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

uint64_t HashOn(uint64_t hash, std::string_view text) {
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(ToLower(c))) * kFnvPrime;
  return hash;
}

uint64_t HashOf(const GameName& game) { return game.whole() ? GameNameHash(game.text) : game.hash; }

// Where the last character of `text` other than a blank stands, or npos.
std::size_t LastNonBlank(std::string_view text) { return text.find_last_not_of(' '); }

}  // namespace

uint64_t GameNameHash(std::string_view game) { return HashOn(kFnvBasis, game); }

bool SameGame(const GameName& a, const GameName& b) {
  if (a.size != b.size) return false;
  if (a.whole() && b.whole()) return a.text == b.text;
  return HashOf(a) == HashOf(b);
}

LongLine::LongLine(const Configuration& config, std::size_t longest_name,
                   std::size_t longest_description)
    : settings_(config.settings),
      field_count_(std::min<std::size_t>(config.fieldCount, config.fieldDefs.size() - 1)),
      longest_name_(longest_name),
      name_room_(longest_description + 1) {
  for (std::size_t field = 1; field <= field_count_; ++field)
    fields_[field - 1] = config.fieldDefs[field];
}

void LongLine::Begin() {
  position_ = 0;
  kind_ = LineKind::kEmpty;
  header_possible_ = true;
  open_ = kNone;
  any_close_ = false;
  name_begin_ = kNone;
  name_end_ = 0;
  after_non_blank_ = 0;
  name_.clear();
  field_ = 1;
  field_begin_ = 0;
  sample_.Clear();
  ignore_matches_ = true;
  game_ = GameName{};
  game_.hash = kFnvBasis;
  findings_.clear();
  field_errors_ = 0;
  ignored_ = false;
}

void LongLine::Add(std::string_view piece) {
  if (piece.empty()) return;
  if (position_ == 0)
    kind_ = piece.front() == settings_.commentChar ? LineKind::kComment : LineKind::kCheat;
  if (kind_ == LineKind::kComment)
    AddToComment(piece);
  else
    AddToCheat(piece);
  position_ += piece.size();
}

std::string_view LongLine::name() const {
  if (name_begin_ == kNone || name_end_ <= name_begin_) return {};
  return std::string_view(name_).substr(0, static_cast<std::size_t>(name_end_ - name_begin_));
}

// The comment character itself is not judged; only codes 0 to 32 may stand
// between it and the first opening mark.
void LongLine::AddToComment(std::string_view piece) {
  if (!header_possible_) return;
  std::size_t at = 0;  // where the bytes after the opening mark begin in `piece`
  if (open_ == kNone) {
    const std::size_t open = piece.find(settings_.sectionOpen);
    const std::size_t judged_end = open == std::string_view::npos ? piece.size() : open;
    for (std::size_t i = position_ == 0 ? 1 : 0; i < judged_end; ++i) {
      if (static_cast<unsigned char>(piece[i]) > 32) {
        header_possible_ = false;
        return;
      }
    }
    if (open != std::string_view::npos) {
      open_ = position_ + open;
      at = open + 1;
    } else {
      at = piece.size();
    }
  }
  // The name's first character: blanks after the opening mark are skipped.
  if (open_ != kNone && name_begin_ == kNone && at < piece.size()) {
    const std::size_t first = piece.find_first_not_of(' ', at);
    if (first != std::string_view::npos) name_begin_ = position_ + first;
  }
  if (name_begin_ != kNone && name_.size() < name_room_) {
    const uint64_t from = std::max(name_begin_, position_) - position_;
    if (from < piece.size())
      name_.append(piece.substr(static_cast<std::size_t>(from), name_room_ - name_.size()));
  }
  // The last closing mark so far ends the name, blanks before it dropped.
  const std::size_t close = piece.rfind(settings_.sectionClose);
  if (close != std::string_view::npos) {
    any_close_ = true;
    const std::size_t before = LastNonBlank(piece.substr(0, close));
    name_end_ = before != std::string_view::npos ? position_ + before + 1 : after_non_blank_;
  }
  const std::size_t last = LastNonBlank(piece);
  if (last != std::string_view::npos) after_non_blank_ = position_ + last + 1;
}

void LongLine::AddToCheat(std::string_view piece) {
  uint64_t at = position_;  // where `piece` begins in the line
  while (field_ <= field_count_) {
    const std::size_t separator = piece.find(settings_.separator);
    AddToField(piece.substr(0, separator));
    if (separator == std::string_view::npos) return;
    EndField();
    at += separator + 1;
    field_begin_ = at;
    piece.remove_prefix(separator + 1);
  }
}

void LongLine::AddToField(std::string_view value) {
  sample_.Add(value);
  if (field_ == 1) {
    game_.size += value.size();
    game_.hash = HashOn(game_.hash, value);
    if (game_.size <= longest_name_) {
      game_.text.append(value);
      LowerCase(game_.text);
    } else {
      game_.text.clear();
    }
  }
  if (field_ == settings_.ignoreField && ignore_matches_) {
    const std::string_view expected = settings_.ignoreValue;
    const uint64_t at = sample_.size() - value.size();
    ignore_matches_ = at + value.size() <= expected.size() &&
                      expected.substr(static_cast<std::size_t>(at), value.size()) == value;
  }
}

void LongLine::EndField() {
  const FieldDef& definition = fields_[field_ - 1];
  CheckFieldOfSize(sample_.text(), sample_.size(), definition, static_cast<uint8_t>(field_),
                   field_begin_ + 1, field_errors_, findings_);
  if (field_ == settings_.ignoreField && ignore_matches_ &&
      sample_.size() == settings_.ignoreValue.size())
    ignored_ = true;
  sample_.Clear();
  ignore_matches_ = true;
  ++field_;
}

void LongLine::End() {
  if (kind_ == LineKind::kComment && header_possible_ && open_ != kNone && any_close_)
    kind_ = LineKind::kSectionHeader;
  // The line's end closes the field being read; the fields after it are
  // empty, and begin where the line ends.
  if (kind_ == LineKind::kCheat) {
    while (field_ <= field_count_) {
      EndField();
      field_begin_ = position_;
    }
  }
}

}  // namespace lineward
