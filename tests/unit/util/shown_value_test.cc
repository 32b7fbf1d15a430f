#include "util/shown_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lineward {
namespace {

TEST(ShownValueTest, ShowsWhatCannotBeSeen) {
  struct Case {
    std::string value;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"TRUE", "\"TRUE\""},
      {"", "\"\""},
      {"TRUE ", "\"TRUE \" (a blank at its end)"},
      {"  TRUE", "\"  TRUE\" (2 blanks at its start)"},
      {" a  ", "\" a  \" (a blank at its start, 2 blanks at its end)"},
      {"   ", "\"   \" (only 3 blanks)"},
      // Control characters, the tab among them, DEL and bytes from 128 up.
      {"a\tb\rc", "\"a\\x09b\\x0Dc\""},
      {"\x1b]2;x\a", "\"\\x1B]2;x\\x07\""},
      {"\x7f\xc2\xa0", "\"\\x7F\\xC2\\xA0\""},
      // The two characters that would make the shown form ambiguous.
      {"say \"hi\\\"", "\"say \\\"hi\\\\\\\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ShownValue(c.value), c.shown);
  }
}

}  // namespace
}  // namespace lineward
