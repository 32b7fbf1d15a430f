/*
 * Checks how ScanOptionsFrom turns two optional setting strings and the processor's thread count
 * into ScanOptions. One test runs accepted values and the defaults that fill in for unset ones;
 * the other runs refused values and compares the message and hint of the FatalError.
 */
#include "run/scan_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/fatal_error.h"

namespace lineward {
namespace {

TEST(ScanEnvironmentTest, ThreadsAndBlockSize) {
  struct Case {
    const char* what;
    std::optional<std::string> threads, block_size;
    unsigned hardware;
    std::size_t want_threads, want_block_size;
  };
  // Without a setting the thread count is the processor's, held between 1 and 16: 64 gives 16 and
  // 0 gives 1. An explicit setting may go past both limits, as 64 does on a processor with 8. An
  // unset block size comes out as 0, a value the setting itself refuses.
  const std::vector<Case> cases = {
      {"unset: the processor's threads", std::nullopt, std::nullopt, 6, 6, 0},
      {"empty counts as unset", "", "", 6, 6, 0},
      {"at most 16 by default", std::nullopt, std::nullopt, 64, 16, 0},
      {"a processor that does not tell: one", std::nullopt, std::nullopt, 0, 1, 0},
      {"one thread", "1", std::nullopt, 8, 1, 0},
      {"more than the processor has, up to 64", "64", std::nullopt, 8, 64, 0},
      {"leading zeros are digits", "007", std::nullopt, 8, 7, 0},
      {"small blocks", "4", "16", 8, 4, 16},
      {"the largest block", std::nullopt, "1048576", 8, 8, 1048576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScanOptions options = ScanOptionsFrom(c.threads, c.block_size, c.hardware);
    EXPECT_EQ(options.threads, c.want_threads);
    EXPECT_EQ(options.block_size, c.want_block_size);
  }
}

TEST(ScanEnvironmentTest, AnythingElseIsAFatalErrorThatNamesTheValue) {
  struct Case {
    // Each case sets one of the two and leaves the other unset, so the error can come from that
    // value alone.
    std::optional<std::string> threads, block_size;
    std::string message, hint;
  };
  const std::string threads_message = "LINEWARD_THREADS must be an integer from 1 to 64.";
  const std::string block_message = "LINEWARD_BLOCK_SIZE must be an integer from 1 to 1048576.";
  // The hint quotes the value as given, so " 4" keeps its space. The long run of nines does not
  // fit in 64 bits and must be refused, not wrapped round into the range.
  const std::vector<Case> cases = {
      {"0", std::nullopt, threads_message,
       "LINEWARD_THREADS is \"0\": decimal digits only, 1 to 64"},
      {"65", std::nullopt, threads_message,
       "LINEWARD_THREADS is \"65\": decimal digits only, 1 to 64"},
      {"-2", std::nullopt, threads_message,
       "LINEWARD_THREADS is \"-2\": decimal digits only, 1 to 64"},
      {" 4", std::nullopt, threads_message,
       "LINEWARD_THREADS is \" 4\": decimal digits only, 1 to 64"},
      {"4x", std::nullopt, threads_message,
       "LINEWARD_THREADS is \"4x\": decimal digits only, 1 to 64"},
      {"99999999999999999999999", std::nullopt, threads_message,
       "LINEWARD_THREADS is \"99999999999999999999999\": decimal digits only, 1 to 64"},
      {std::nullopt, "0", block_message,
       "LINEWARD_BLOCK_SIZE is \"0\": decimal digits only, 1 to 1048576"},
      {std::nullopt, "1048577", block_message,
       "LINEWARD_BLOCK_SIZE is \"1048577\": decimal digits only, 1 to 1048576"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    try {
      ScanOptionsFrom(c.threads, c.block_size, 8);
      // Reached when nothing was thrown; without this line a value accepted by mistake would let
      // the case pass.
      ADD_FAILURE() << "no FatalError";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.hints(), std::vector<std::string>{c.hint});
    }
  }
}

}  // namespace
}  // namespace lineward
