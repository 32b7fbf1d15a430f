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

MameQuery::MameQuery(std::string_view option, std::string program,
                     const std::optional<std::string>& temp)
    : option_(option), program_(std::move(program)) {
  try {
    swap_fd_ = CreateSwapFile(TickCount(), temp, swap_);
  } catch (const FatalError& error) {
    failure_ = error;
  }
}

MameQuery::~MameQuery() {
  if (swap_fd_ >= 0) CloseFile(swap_fd_);
}

void MameQuery::Start() {
  if (failure_) return;
  child_ = ChildProcess::Start(program_, option_, swap_fd_);
  if (child_ != nullptr) return;
  const std::string reason = SystemReason(errno);
  failure_ = FatalError("Could not execute MAME.",
                        {"cannot start " + program_ + " " + option_ + ": " + reason});
  // Nothing will be written into it.
  swap_.Erase();
}

std::string MameQuery::Described() const { return "the query " + program_ + " " + option_; }

FatalError MameQuery::Failed(const ChildEnd& end, int64_t bytes) const {
  const std::string written = " after writing " + std::to_string(bytes) + " bytes";
  switch (end.how) {
    case ChildEnd::How::kExited:
      return FatalError("Could not execute MAME.", {Described() + " ended with exit status " +
                                                    std::to_string(end.code) + written});
    case ChildEnd::How::kSignaled:
      return FatalError("Could not execute MAME.",
                        {Described() + " was ended by signal " + std::to_string(end.code) + " (" +
                         SignalName(end.code) + ")" + written});
    case ChildEnd::How::kUnknown:
      break;
  }
  return FatalError(
      "Could not execute MAME.",
      {"the end of " + Described() + " could not be waited for: " + SystemReason(end.code)});
}

std::unique_ptr<LineReader> MameQuery::Finish() {
  if (failure_) throw *failure_;
  const ChildEnd end = child_->Wait();
  listing_bytes_ = FileSize(swap_fd_);
  if (!end.succeeded()) throw Failed(end, listing_bytes_);
  // The listing is read under its name, but only while the name still
  // holds the file MAME wrote into: MAME, or anyone, may have removed it,
  // and another program may have taken the free name since.
  const std::string& name = swap_.path();
  const int fd = OpenSameFile(name, swap_fd_);
  if (fd < 0) {
    const std::string reason =
        errno != 0 ? SystemReason(errno) : "it is no longer the file MAME wrote into";
    throw FatalError("Could not open swap file.",
                     {"cannot open the swap file " + name + ": " + reason});
  }
  CloseFile(swap_fd_);
  swap_fd_ = -1;
  return std::make_unique<LineReader>(fd, name);
}

}  // namespace lineward
