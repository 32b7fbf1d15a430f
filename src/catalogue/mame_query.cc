#include "catalogue/mame_query.h"

#include <cerrno>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "util/io_failure.h"
#include "util/temp_files.h"

namespace lineward {

namespace {
// How many taken names a swap file gives up after: stale swap files are
// rare, a directory full of them is a fault of its own.
constexpr uint32_t kMaxSwapNameTries = 65536;
}  // namespace

int CreateSwapFile(uint32_t ticks, const std::optional<std::string>& temp, GuardedFile& swap) {
  std::string name;
  for (uint32_t tries = 0; tries < kMaxSwapNameTries; ++tries) {
    name = MakeTempFileName(ticks + tries, temp);
    // From the moment it exists, an interrupt erases it.
    const InterruptsHeld held;
    const int fd = CreateExclusive(name);
    if (fd >= 0) {
      swap.Guard(std::move(name));
      return fd;
    }
    if (errno != EEXIST) break;
  }
  const std::string reason = SystemReason(errno);
  throw FatalError("Could not open swap file.",
                   {"cannot create the swap file " + name + ": " + reason});
}

MameQuery::~MameQuery() {
  if (swap_fd_ >= 0) CloseFile(swap_fd_);
}

std::string MameQuery::Described() const { return "the query " + program_ + " " + option_; }

const std::string& MameQuery::Finish() {
  if (failure_) throw *failure_;
  const ChildEnd end = child_->Wait();
  const int64_t written = FileSize(swap_fd_);
  CloseFile(swap_fd_);
  swap_fd_ = -1;
  const std::string bytes = " after writing " + std::to_string(written) + " bytes";
  switch (end.how) {
    case ChildEnd::How::kExited:
      if (end.code == 0) return swap_.path();
      throw FatalError("Could not execute MAME.", {Described() + " ended with exit status " +
                                                   std::to_string(end.code) + bytes});
    case ChildEnd::How::kSignaled:
      throw FatalError("Could not execute MAME.",
                       {Described() + " was ended by signal " + std::to_string(end.code) + " (" +
                        SignalName(end.code) + ")" + bytes});
    case ChildEnd::How::kUnknown:
      break;
  }
  throw FatalError(
      "Could not execute MAME.",
      {"the end of " + Described() + " could not be waited for: " + SystemReason(end.code)});
}

std::unique_ptr<MameQuery> RunMameQuery(std::string_view option, const std::string& exeName,
                                        const std::string& mamePath,
                                        const std::optional<std::string>& temp) {
  std::unique_ptr<MameQuery> query(new MameQuery(option, mamePath + exeName));
  try {
    query->swap_fd_ = CreateSwapFile(TickCount(), temp, query->swap_);
  } catch (const FatalError& error) {
    query->failure_ = error;
    return query;
  }
  query->child_ = ChildProcess::Start(query->program_, query->option_, query->swap_fd_);
  if (query->child_ == nullptr) {
    const std::string reason = SystemReason(errno);
    query->failure_ = FatalError("Could not execute MAME.", {"cannot start " + query->program_ +
                                                             " " + query->option_ + ": " + reason});
    // Nothing will be written into it.
    query->swap_.Erase();
  }
  return query;
}

}  // namespace lineward
