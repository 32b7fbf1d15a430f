// Any bytes as the configuration file. Either a configuration comes back
// whose values keep the reader's promises, or exactly one FatalError with a
// message is thrown; any other exception or a crash is a fault. The MAMEPath
// and MAMEExe tests look at the file system, but only read it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "config/configuration_reader.h"
#include "fuzz_check.h"
#include "input_block.h"
#include "util/fatal_error.h"
#include "util/text.h"

namespace lineward::fuzz {
namespace {

// The promises of a configuration that was read without a fault.
void CheckConfiguration(const Configuration& config) {
  FuzzCheck(config.fieldCount >= 1 && config.fieldCount <= 9, "fieldCount is 1 to 9");
  for (std::size_t n = 1; n <= config.fieldCount; ++n) {
    const FieldDef& def = config.fieldDefs[n];
    FuzzCheck(def.Type == kString || def.Type == kInt || def.Type == kHexa, "field has a type");
  }
  const Settings& settings = config.settings;
  FuzzCheck(settings.ignoreField <= config.fieldCount, "Ignore names a field that was read");
  FuzzCheck(settings.mamePath.empty() || settings.mamePath.back() == '/', "mamePath ends in /");
  FuzzCheck(settings.fixCase == 0 || settings.fixCase == 'L' || settings.fixCase == 'M' ||
                settings.fixCase == 'U',
            "FixCase is L, M or U");
  FuzzCheck(settings.fixName.size() <= 12, "FixName is at most 8.3");
  // A [GLOBAL] section is read whole or not at all: FixTag (6 to 10
  // characters and a blank) and the executables come together.
  FuzzCheck(
      settings.fixTag.empty() || (settings.fixTag.size() >= 7 && settings.fixTag.size() <= 11 &&
                                  settings.fixTag.back() == ' '),
      "FixTag is 6 to 10 characters and a blank");
  FuzzCheck(settings.fixTag.empty() == config.exeList.empty(), "[GLOBAL] read whole");
}

}  // namespace
}  // namespace lineward::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace lineward;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LineReader file(bytes);
  fuzz::FitBlockToInput(file);
  try {
    fuzz::CheckConfiguration(ReadConfiguration(file));
  } catch (const FatalError& error) {
    fuzz::FuzzCheck(!error.message().empty(), "a fatal error has a message");
  } catch (const std::exception& error) {
    fuzz::FuzzCheck(false, error.what());
  } catch (...) {
    fuzz::FuzzCheck(false, "an exception that is not a FatalError");
  }
  return 0;
}
