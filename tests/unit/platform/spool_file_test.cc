#include "platform/spool_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace lineward {
namespace {

// Pieces put aside come out whole and in order, from memory or through
// the file, line after line; and no file is left in the directory.
TEST(SpoolFileTest, PiecesComeOutInOrderAndNothingIsLeft) {
  testing::ScopedTempDir dir;
  char* old = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  {
    SpoolFile spool;
    const std::string megabyte(1 << 20, 'm');
    // Pieces of a kilobyte, each of its own letter, past several sizes of
    // the buffer as it grows.
    std::vector<std::string> kilobytes;
    for (int i = 0; i < 300; ++i) kilobytes.emplace_back(1000, static_cast<char>('a' + i % 26));
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"a", "", "bc"},
        kilobytes,
        {megabyte, "x", megabyte + "y"},
        {"short again"},
        {std::string(3 << 20, 'z'), "end"},
    };
    for (const std::vector<std::string>& pieces : lines) {
      std::string expected, written;
      for (const std::string& piece : pieces) {
        spool.Append(piece);
        expected += piece;
      }
      EXPECT_EQ(spool.size(), expected.size());
      TextWriter out(&written);
      spool.CopyTo(out);
      out.Flush();
      EXPECT_TRUE(written == expected) << expected.size() << " bytes";
      EXPECT_EQ(spool.size(), 0u);
    }
    EXPECT_TRUE(testing::DirectoryNames(dir.path()).empty());
  }
  EXPECT_EQ(chdir(old), 0);
  free(old);
}

}  // namespace
}  // namespace lineward
