// The field checks of a cheat line. Almost every field of a real database
// is sound, and that is plain from its length and the classes of its
// characters, found in one pass; only the others go through the tests one
// by one, which write the messages.

#include "check/field_checks.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "util/value_tests.h"

namespace lineward {

namespace {

// Appends `name` and `text`: one field message.
void AppendMessage(std::string& messages, std::string_view name, std::string_view text) {
  messages.append(name);
  messages.append(text);
}

// One failed value test: its message, and one more error found.
void AppendError(std::string& messages, RunCounters& counters, std::string_view name,
                 std::string_view text) {
  AppendMessage(messages, name, text);
  ++counters.errorsFound;
}

// Byte for byte, lengths included. The Ignore value is compared with one
// field of every line: a plain loop, which mostly stops at the first
// character, beats a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Every test of `definition` in order, with a message per failure.
void CheckClassifiedField(const ClassifiedValue& value, const FieldDef& definition,
                          RunCounters& counters, std::string& messages) {
  const std::string_view name = definition.Name;
  uint8_t excess = 0;
  if (TooLong(value.text, definition.Len, excess)) {
    char digits[4];  // the excess is at most 255
    const auto written = std::to_chars(digits, digits + sizeof digits, excess);
    AppendError(messages, counters, name, " : Long name (+");
    messages.append(digits, written.ptr);
    messages.append(") / ");
  }
  if (HasBadChars(value)) AppendError(messages, counters, name, " : Bad chars / ");
  if (definition.Type == kInt && NotInteger(value))
    AppendError(messages, counters, name, " : Not integer / ");
  if (definition.Type == kHexa && NotHexa(value))
    AppendError(messages, counters, name, " : Not hexa / ");
  if (definition.Alpha && NotAlphanumeric(value))
    AppendError(messages, counters, name, " : Not alpha / ");
  // Told, but not counted: on its own it does not make the line faulty.
  if (!definition.Option && value.text.empty())
    AppendMessage(messages, name, " : Missing field / ");
}

}  // namespace

bool SurelyPasses(const ClassifiedValue& value, const FieldDef& definition) {
  const std::size_t length = value.text.size();
  // An empty value passes only as an optional text.
  if (length == 0) return definition.Option && definition.Type == kString;
  if (length > definition.Len) return false;
  uint8_t needed = kPlainChar;
  if (definition.Alpha) needed |= kAlphanumeric;
  // Nine decimal digits always make an integer, eight hexadecimal digits
  // always fit in 32 bits; longer values take the tests.
  if (definition.Type == kInt) {
    if (length > 9) return false;
    needed |= kDecimalDigit;
  } else if (definition.Type == kHexa) {
    if (length > 8) return false;
    needed |= kHexDigit;
  }
  return (value.classes & needed) == needed;
}

ClassifiedValue NextClassifiedField(std::string_view& rest, char separator) {
  // Fields are a few characters long: one loop finds the separator and the
  // classes at once, cheaper than a call to memchr and a second pass.
  uint8_t classes = 0xFF;
  std::size_t length = 0;
  for (; length < rest.size() && rest[length] != separator; ++length)
    classes &= kCharClasses[static_cast<unsigned char>(rest[length])];
  const ClassifiedValue field(rest.substr(0, length), classes);
  rest.remove_prefix(length < rest.size() ? length + 1 : length);
  return field;
}

std::string_view NextField(std::string_view& rest, char separator) {
  return NextClassifiedField(rest, separator).text;
}

void CheckField(std::string_view value, const FieldDef& definition, RunCounters& counters,
                std::string& messages) {
  CheckClassifiedField(ClassifiedValue(value), definition, counters, messages);
}

bool CheckCheatLine(std::string_view line, const Configuration& config, RunCounters& counters,
                    std::string& messages) {
  const Settings& settings = config.settings;
  std::string_view rest = line;
  bool ignored = false;
  // fieldDefs holds entries 1 to 9; a larger count would read past them.
  const std::size_t count = std::min<std::size_t>(config.fieldCount, config.fieldDefs.size() - 1);
  for (std::size_t field = 1; field <= count; ++field) {
    const ClassifiedValue value = NextClassifiedField(rest, settings.separator);
    if (field == std::size_t{settings.ignoreField} && SameText(value.text, settings.ignoreValue))
      ignored = true;
    const FieldDef& definition = config.fieldDefs[field];
    if (!SurelyPasses(value, definition))
      CheckClassifiedField(value, definition, counters, messages);
  }
  return ignored;
}

}  // namespace lineward
