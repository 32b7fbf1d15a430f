// The field checks of a cheat line. Almost every field of a real database
// is sound, and that is plain from its length and the classes of its
// characters: the masks of the whole line give both for every field without
// a loop over its characters, and a field's rule decides all of its tests
// in one comparison. Only the other fields go through the tests one by one,
// which give the findings.

#include "check/field_checks.h"

#include <algorithm>

namespace lineward {

namespace {

// Byte for byte, lengths included. The Ignore value is compared with one
// field of every line: a plain loop, which mostly stops at the first
// character, beats a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Every test of `definition` in order, with a finding per failure; the
// value is `size` characters long.
void CheckClassifiedField(const ClassifiedValue& value, uint64_t size, const FieldDef& definition,
                          uint8_t field, uint64_t column, int64_t& errors,
                          std::vector<FieldFinding>& found) {
  const auto add = [&](FindingKind kind, uint64_t excess = 0) {
    FieldFinding& finding = found.emplace_back();
    finding.kind = kind;
    finding.field = field;
    finding.column = column;
    finding.excess = excess;
    // Told, but not counted: on its own it does not make the line faulty.
    if (kind != FindingKind::kMissingField) ++errors;
  };
  uint64_t excess = 0;
  if (TooLong(size, definition.Len, excess)) add(FindingKind::kLongValue, excess);
  if (HasBadChars(value)) add(FindingKind::kBadChars);
  if (definition.Type == kInt && NotInteger(value)) add(FindingKind::kNotInteger);
  if (definition.Type == kHexa && NotHexa(value)) add(FindingKind::kNotHexa);
  if (definition.Alpha && NotAlphanumeric(value)) add(FindingKind::kNotAlpha);
  if (!definition.Option && value.text.empty()) add(FindingKind::kMissingField);
}

}  // namespace

// Nine decimal digits always make an integer and eight hexadecimal digits
// always fit in 32 bits; longer values take the tests.
FieldRule::FieldRule(const FieldDef& definition) : longest(definition.Len) {
  uint8_t classes = kPlainChar;
  if (definition.Alpha) classes |= kAlphanumeric;
  if (definition.Type == kInt) {
    classes |= kDecimalDigit;
    longest = std::min<std::size_t>(longest, 9);
  } else if (definition.Type == kHexa) {
    classes |= kHexDigit;
    longest = std::min<std::size_t>(longest, 8);
  }
  needed = ClassQuery(classes);
  // An empty value passes only as an optional text.
  empty_passes = definition.Option && definition.Type == kString;
}

void CheckField(std::string_view value, const FieldDef& definition, uint8_t field, uint64_t column,
                int64_t& errors, std::vector<FieldFinding>& found) {
  CheckClassifiedField(ClassifiedValue(value), value.size(), definition, field, column, errors,
                       found);
}

void CheckFieldOfSize(std::string_view sample, uint64_t size, const FieldDef& definition,
                      uint8_t field, uint64_t column, int64_t& errors,
                      std::vector<FieldFinding>& found) {
  CheckClassifiedField(ClassifiedValue(sample), size, definition, field, column, errors, found);
}

FieldChecks::FieldChecks(const Configuration& config)
    : separator_(config.settings.separator),
      ignore_field_(config.settings.ignoreField),
      ignore_value_(config.settings.ignoreValue),
      // fieldDefs holds entries 1 to 9; a larger count would read past them.
      count_(std::min<std::size_t>(config.fieldCount, config.fieldDefs.size() - 1)) {
  for (std::size_t field = 1; field <= count_; ++field)
    fields_[field - 1] = Field{config.fieldDefs[field], FieldRule(config.fieldDefs[field])};
}

bool FieldChecks::CheckCheatLine(std::string_view line, int64_t& errors,
                                 std::vector<FieldFinding>& found) const {
  FieldCursor cursor(line, separator_);
  bool ignored = false;
  for (std::size_t field = 1; field <= count_; ++field) {
    const Field& f = fields_[field - 1];
    bool has_classes;
    const std::string_view value = cursor.NextField(f.rule.needed, has_classes);
    if (field == ignore_field_ && SameText(value, ignore_value_)) ignored = true;
    if (!SurelyPasses(value, has_classes, f.rule))
      CheckClassifiedField(ClassifiedValue(value), value.size(), f.definition,
                           static_cast<uint8_t>(field),
                           static_cast<uint64_t>(value.data() - line.data()) + 1, errors, found);
  }
  return ignored;
}

}  // namespace lineward
