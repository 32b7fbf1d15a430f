#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "config/settings.h"
#include "util/byte_masks.h"
#include "util/value_tests.h"

namespace lineward {

// Which classes (kPlainChar | ...) every character of a field must have,
// as masks that let every character through where a class is not asked.
struct ClassQuery {
  explicit ClassQuery(uint8_t classes = 0)
      : unless_plain(Unless(classes, kPlainChar)),
        unless_alphanumeric(Unless(classes, kAlphanumeric)),
        unless_hex_digit(Unless(classes, kHexDigit)),
        unless_decimal_digit(Unless(classes, kDecimalDigit)) {}
  uint64_t unless_plain, unless_alphanumeric, unless_hex_digit, unless_decimal_digit;

 private:
  static uint64_t Unless(uint8_t classes, uint8_t kind) {
    return (classes & kind) != 0 ? uint64_t{0} : ~uint64_t{0};
  }
};

// The fields of one cheat line, taken from its front one at a time, and
// whether their characters have the classes asked for. The separators and
// classes are found 64 characters at a time, as the fields reach them, so
// that splitting and classifying take no branch per character. Inline: it
// runs for every field of every line.
class FieldCursor {
 public:
  FieldCursor(std::string_view line, char separator)
      : line_(line),
        separator_(separator),
        masks_(FindClasses(line_.data(), line_.size(), 0, separator)),
        separators_(masks_.equal) {}

  // `NextField`: the text before the next separator, or the rest of the
  // line when none is left; that separator is taken off too. Once the line
  // is used up, every further field is the empty value. `has` tells whether
  // every character of the field has the classes that `query` asks for
  // (true for the empty field).
  std::string_view NextField(const ClassQuery& query, bool& has) {
    const std::size_t begin = next_;
    uint64_t lacking = 0;  // the field's characters without a class asked for
    // The field goes on past this word of the masks.
    while (separators_ == 0 && word_start_ + 64 < line_.size()) [[unlikely]] {
        lacking |= Lacking(query) & ~Below(begin > word_start_ ? begin - word_start_ : 0);
        word_start_ += 64;
        masks_ = FindClasses(line_.data(), line_.size(), word_start_, separator_);
        separators_ = masks_.equal;
      }
    const std::size_t end =
        separators_ != 0 ? word_start_ + static_cast<std::size_t>(std::countr_zero(separators_))
                         : line_.size();
    separators_ &= separators_ - 1;
    if (end > begin)
      lacking |= Lacking(query) & Below(end - word_start_) &
                 ~Below(begin > word_start_ ? begin - word_start_ : 0);
    has = lacking == 0;
    next_ = end < line_.size() ? end + 1 : end;
    return std::string_view(line_.data() + begin, end - begin);
  }

 private:
  // The bits below `count`, 0 to 64.
  static uint64_t Below(std::size_t count) {
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
  }

  // The characters of the current word that lack a class `query` asks for.
  uint64_t Lacking(const ClassQuery& query) const {
    return ~((masks_.plain | query.unless_plain) &
             (masks_.alphanumeric | query.unless_alphanumeric) &
             (masks_.hex_digit | query.unless_hex_digit) &
             (masks_.decimal_digit | query.unless_decimal_digit));
  }

  std::string_view line_;
  char separator_;
  std::size_t word_start_ = 0;  // where the current word of the masks begins
  ClassMasks masks_;            // that word's 64 characters
  uint64_t separators_;         // its separators that no field has reached yet
  std::size_t next_ = 0;        // where the next field begins
};

// What a field's definition asks of a value, in the form that lets most
// values pass every test at a glance.
struct FieldRule {
  FieldRule() = default;
  explicit FieldRule(const FieldDef& definition);
  ClassQuery needed;          // the classes every character must have
  std::size_t longest = 0;    // values up to this long pass the length tests
  bool empty_passes = false;  // an empty value raises no message at all
};

// True when `field` passes every test of the definition behind `rule` for
// certain, as most fields do; `has_classes` tells whether its characters
// have the classes `rule.needed` asks for. False means that CheckField has
// to decide. Exposed for testing.
inline bool SurelyPasses(std::string_view field, bool has_classes, const FieldRule& rule) {
  if (field.empty()) return rule.empty_passes;
  return field.size() <= rule.longest && has_classes;
}

// `CheckField`: appends a finding per failed test of `definition` to
// `found`, about field `field` at `column`, and adds every failure but the
// missing field to `errors`.
void CheckField(std::string_view value, const FieldDef& definition, uint8_t field, uint64_t column,
                int64_t& errors, std::vector<FieldFinding>& found);

// CheckField of a value too long to hold: `size` characters long, of which
// `sample` is a short stand-in with the same characters' classes, empty
// only for the empty value, and an integer or hexadecimal digits exactly
// when the value is (ValueSample makes one).
void CheckFieldOfSize(std::string_view sample, uint64_t size, const FieldDef& definition,
                      uint8_t field, uint64_t column, int64_t& errors,
                      std::vector<FieldFinding>& found);

// The field checks of one configuration, prepared once for all the lines of
// a scan.
class FieldChecks {
 public:
  explicit FieldChecks(const Configuration& config);

  // `CheckCheatLine`: checks the first `fieldCount` fields of `line` (whole),
  // appending their findings to `found` and their counted failures to
  // `errors`. True when the Ignore rule matched.
  bool CheckCheatLine(std::string_view line, int64_t& errors,
                      std::vector<FieldFinding>& found) const;

 private:
  struct Field {
    FieldDef definition;
    FieldRule rule;
  };

  char separator_;
  std::size_t ignore_field_;  // 0: no Ignore rule
  std::string ignore_value_;
  std::size_t count_ = 0;
  std::array<Field, 9> fields_;
};

}  // namespace lineward
