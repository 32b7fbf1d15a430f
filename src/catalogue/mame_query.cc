#include "catalogue/mame_query.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "util/io_failure.h"
#include "util/text.h"

namespace lineward {

namespace {
// The most bytes one read takes from a pipe.
constexpr std::size_t kReadSize = std::size_t{256} << 10;
}  // namespace

namespace {
// `program` and `arguments` as one would type them.
std::string CommandText(const std::string& program, const std::vector<std::string>& arguments) {
  std::string text = program;
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}
}  // namespace

MameQuery::MameQuery(std::vector<std::string> arguments, std::string program)
    : arguments_(std::move(arguments)),
      program_(std::move(program)),
      command_(CommandText(program_, arguments_)),
      described_("the query " + command_),
      output_("the output of " + command_) {}

void MameQuery::Start() {
  if (!pipe_.Open()) {
    const std::string reason = SystemReason(errno);
    failure_ = FatalError("Could not execute MAME.",
                          {"cannot make a pipe for " + command_ + ": " + reason});
    complete_ = true;
    return;
  }
  child_ = ChildProcess::Start(program_, arguments_, pipe_.write_fd());
  const int error_number = errno;
  // MAME holds its own copy: the pipe ends when MAME, and all it started, are done.
  pipe_.CloseWriteEnd();
  if (child_ != nullptr) return;
  failure_ = FatalError("Could not execute MAME.",
                        {"cannot start " + command_ + ": " + SystemReason(error_number)});
  complete_ = true;
  pipe_.Close();
}

bool MameQuery::Drain() {
  if (complete_) return true;
  // Whatever MAME wrote before it exited is in the pipe by the time its
  // end can be seen, so the end is looked at before the pipe.
  if (!exited_ && child_->HasEnded()) {
    exited_ = true;
    left_after_exit_ = pipe_.capacity();
  }
  // At most a pipe's worth at a time, so that a MAME that writes without a
  // pause cannot keep the other pipes, or the reading of its lines, waiting.
  std::size_t left = pipe_.capacity();
  more_waiting_ = false;
  while (!complete_) {
    if (left == 0) {
      more_waiting_ = true;
      break;
    }
    if (exited_ && left_after_exit_ == 0) {
      complete_ = true;
      break;
    }
    const std::size_t size = std::min({kReadSize, left, exited_ ? left_after_exit_ : kReadSize});
    std::size_t bytes = 0;
    const OutputPipe::Got got = pipe_.Read(listing_.Room(size), size, bytes, output_.c_str());
    if (got != OutputPipe::Got::kBytes) {
      complete_ = got == OutputPipe::Got::kEnd || exited_;
      break;
    }
    listing_.Added(bytes);
    left -= bytes;
    if (exited_) left_after_exit_ -= bytes;
  }
  if (complete_) pipe_.Close();
  return complete_;
}

FatalError MameQuery::Failed(const ChildEnd& end) const {
  const std::string written =
      " after writing " + Decimal(static_cast<long long>(listing_.size())) + " bytes";
  switch (end.how) {
    case ChildEnd::How::kExited:
      return FatalError("Could not execute MAME.",
                        {described_ + " ended with exit status " + Decimal(end.code) + written});
    case ChildEnd::How::kSignaled:
      return FatalError("Could not execute MAME.",
                        {described_ + " was ended by signal " + Decimal(end.code) + " (" +
                         SignalName(end.code) + ")" + written});
    case ChildEnd::How::kUnknown:
      break;
  }
  return FatalError(
      "Could not execute MAME.",
      {"the end of " + described_ + " could not be waited for: " + SystemReason(end.code)});
}

void MameQuery::Finish() {
  if (failure_) throw *failure_;
  const ChildEnd end = child_->Wait();
  if (!end.succeeded()) throw Failed(end);
}

}  // namespace lineward
