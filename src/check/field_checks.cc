#include "check/field_checks.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "check/value_tests.h"

namespace lineward {

namespace {

// Appends `name` and `text`: one field message.
void AppendMessage(std::string& messages, std::string_view name, std::string_view text) {
  messages.append(name);
  messages.append(text);
}

}  // namespace

std::string_view NextField(std::string_view& rest, char separator) {
  const std::size_t found = rest.find(separator);
  std::string_view field = rest.substr(0, found);
  rest = found == std::string_view::npos ? std::string_view() : rest.substr(found + 1);
  return field;
}

void CheckField(std::string_view value, const FieldDef& definition, RunCounters& counters,
                std::string& messages) {
  uint8_t excess = 0;
  if (TooLong(counters, value, definition.Len, excess)) {
    char digits[4];  // the excess is at most 255
    const auto written = std::to_chars(digits, digits + sizeof digits, excess);
    AppendMessage(messages, definition.Name, " : Long name (+");
    messages.append(digits, written.ptr);
    messages.append(") / ");
  }
  if (HasBadChars(counters, value)) AppendMessage(messages, definition.Name, " : Bad chars / ");
  if (definition.Type == kInt && NotInteger(counters, value))
    AppendMessage(messages, definition.Name, " : Not integer / ");
  if (definition.Type == kHexa && NotHexa(counters, value))
    AppendMessage(messages, definition.Name, " : Not hexa / ");
  if (definition.Alpha && NotAlphanumeric(counters, value))
    AppendMessage(messages, definition.Name, " : Not alpha / ");
  // Told, but not counted: on its own it does not make the line faulty.
  if (!definition.Option && value.empty())
    AppendMessage(messages, definition.Name, " : Missing field / ");
}

bool CheckCheatLine(std::string_view line, const Configuration& config, RunCounters& counters,
                    std::string& messages) {
  const Settings& settings = config.settings;
  std::string_view rest = line;
  bool ignored = false;
  // fieldDefs holds entries 1 to 9; a larger count would read past them.
  const std::size_t count = std::min<std::size_t>(config.fieldCount, config.fieldDefs.size() - 1);
  for (std::size_t field = 1; field <= count; ++field) {
    const std::string_view value = NextField(rest, settings.separator);
    if (field == std::size_t{settings.ignoreField} && value == settings.ignoreValue) ignored = true;
    CheckField(value, config.fieldDefs[field], counters, messages);
  }
  return ignored;
}

}  // namespace lineward
