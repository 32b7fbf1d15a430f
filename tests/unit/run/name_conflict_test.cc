/*
 * Checks that ExpandFileName makes a name absolute against a given directory, resolves "." and
 * "..", drops doubled slashes and uppercases the result.
 */
#include "run/name_conflict.h"

#include <gtest/gtest.h>

namespace lineward {
namespace {

TEST(NameConflictTest, ExpandFileName) {
  const struct {
    const char* name;
    const char* expanded;
  } cases[] = {
      {"cheat.fix", "/HOME/USER/CHEAT.FIX"},
      {"./CHEAT.FIX", "/HOME/USER/CHEAT.FIX"},
      {"../user/CHEAT.FIX", "/HOME/USER/CHEAT.FIX"},
      {"sub/../CHEAT.FIX", "/HOME/USER/CHEAT.FIX"},
      {"sub//./x", "/HOME/USER/SUB/X"},
      {"/tmp/x.dat", "/TMP/X.DAT"},
      {"/../../x", "/X"},
      {"../../../..", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Climbing stops at the root: "../../../.." asks for four levels up from "/home/user", which
    // has two, and gives "/".
    EXPECT_EQ(ExpandFileName(c.name, "/home/user"), c.expanded);
  }
}

}  // namespace
}  // namespace lineward
